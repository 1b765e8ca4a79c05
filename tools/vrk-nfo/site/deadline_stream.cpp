/*
 * Implements cpp-httplib's Stream on a socket with one deadline for the whole exchange. Every wait
 * goes through Wait, which polls for no longer than the time left, so no call blocks past
 * deadline_. Reads are served from a 4096-byte buffer that one recv refills when it is empty.
 * Writes send only what the socket accepts without blocking.
 */
#include "site/deadline_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vrk::nfo {
namespace {

// The IPv4 address and port that name (getpeername, getsockname) gives for socket; none else.
void SocketName(int (*name)(int, sockaddr*, socklen_t*), socket_t socket, std::string& ip,
                int& port) {
  // Only IPv4 names are given; on any failure, ip and port are left as the caller passed them.
  sockaddr_in address{};
  socklen_t length = sizeof address;
  std::array<char, INET_ADDRSTRLEN> text{};
  if (name(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.sin_family != AF_INET ||
      inet_ntop(AF_INET, &address.sin_addr, text.data(), text.size()) == nullptr) {
    return;
  }
  ip = text.data();
  port = ntohs(address.sin_port);
}

}  // namespace

void DeadlineStream::Drain() {
  // Shutting the writing side tells the other side that the answer is complete.
  shutdown(socket_, SHUT_WR);
  // The loop stops at the deadline, at an error, or when the peer closes and recv returns 0.
  while (Wait(POLLIN) && recv(socket_, buffer_.data(), buffer_.size(), 0) > 0) {
  }
  start_ = end_ = 0;
}

bool DeadlineStream::is_readable() const {
  // Bytes already in the buffer count as readable without a poll.
  return start_ < end_ || Wait(POLLIN);
}

bool DeadlineStream::is_writable() const {
  return Wait(POLLOUT);
}

ssize_t DeadlineStream::read(char* data, size_t size) {
  if (start_ == end_) {
    if (!Wait(POLLIN)) return -1;
    const ssize_t got = recv(socket_, buffer_.data(), buffer_.size(), 0);
    // A closed peer (0) or an error (-1) is passed on as recv gave it.
    if (got <= 0) return got;
    start_ = 0;
    end_ = static_cast<size_t>(got);
  }
  // For example, asking for 1 byte with 100 in the buffer copies 1 and leaves 99 for later calls.
  const size_t count = std::min(size, end_ - start_);
  std::memcpy(data, buffer_.data() + start_, count);
  start_ += count;
  return static_cast<ssize_t>(count);
}

// A blocking send would wait for a slow reader to take all of it, past the deadline.
ssize_t DeadlineStream::write(const char* data, size_t size) {
  if (!Wait(POLLOUT)) return -1;
  const ssize_t sent = send(socket_, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
  // A full send buffer is reported as 0 bytes written, not as an error.
  return sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : sent;
}

void DeadlineStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  SocketName(getpeername, socket_, ip, port);
}

void DeadlineStream::get_local_ip_and_port(std::string& ip, int& port) const {
  SocketName(getsockname, socket_, ip, port);
}

// Whether the socket is ready for events before the deadline.
bool DeadlineStream::Wait(int16_t events) const {
  for (;;) {
    // Rounding up makes 0.4 ms left into a 1 ms poll rather than a 0 ms one, which would return at
    // once.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline_ - Clock::now());
    if (left.count() <= 0) return false;
    pollfd poller{socket_, events, 0};
    const int ready = poll(&poller, 1, static_cast<int>(left.count()));
    // A poll interrupted by a signal is retried with the remaining time worked out again.
    if (ready >= 0 || errno != EINTR) return ready > 0;
  }
}

}  // namespace vrk::nfo
