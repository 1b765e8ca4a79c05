#pragma once

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace vrk::nfo {

// A connected socket as cpp-httplib's Stream, read and written only until a deadline, however
// slowly the other side sends or reads (the library's own stream bounds each wait, not the whole).
// Reads go through a buffer, so that the library's byte-by-byte reading of a request's head costs
// no call each; writes take only what the socket takes at once.
class DeadlineStream final : public httplib::Stream {
 public:
  using Clock = std::chrono::steady_clock;

  explicit DeadlineStream(socket_t socket) : socket_(socket) {}

  // Reads and writes from now on give up at deadline.
  void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
  // Shuts the writing side, then drops what the other side sends until it closes or the deadline:
  // closing a socket with bytes unread resets the connection, and the answer could be lost.
  void Drain();

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* data, size_t size) override;
  ssize_t write(const char* data, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

 private:
  bool Wait(int16_t events) const;

  socket_t socket_;
  Clock::time_point deadline_{};
  std::array<char, 4096> buffer_{};
  size_t start_ = 0;  // the unread bytes of buffer_
  size_t end_ = 0;
};

}  // namespace vrk::nfo
