#include "site/site_server.h"

#include <httplib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "site/deadline_stream.h"

namespace vrk::nfo {
namespace {

using Clock = DeadlineStream::Clock;

constexpr const char* Address = "127.0.0.1";
constexpr std::string_view HomePage = "index.html";  // what / shows
constexpr uint16_t DefaultHttpPort = 80;             // which clients leave out of Host

// A connection carries one request, which must begin within IdleTime; the request must come
// whole, and its answer go out, within RequestTime of its first byte, however slowly the client
// sends or reads. After the answer, what the client still sends is dropped for up to LingerTime.
constexpr auto IdleTime = std::chrono::seconds(2);
constexpr auto RequestTime = std::chrono::seconds(5);
constexpr auto LingerTime = std::chrono::seconds(1);
// Connections are served by Workers threads, and up to Waiting more wait for one; any beyond are
// closed unanswered, so that a flood costs a moment, not memory.
constexpr size_t Workers = 16;
constexpr size_t Waiting = 48;

std::string ContentType(std::string_view name) {
  if (name.ends_with(".html")) return "text/html; charset=utf-8";
  if (name.ends_with(".js")) return "text/javascript; charset=utf-8";
  if (name.ends_with(".wasm")) return "application/wasm";
  return "application/octet-stream";
}

// The policy of the page's <meta http-equiv="Content-Security-Policy"> tag, so that the page has
// one policy wherever it is served; none when the tag is not there or holds anything but printable
// ASCII without entities.
std::optional<std::string> PagePolicy(std::string_view html) {
  constexpr std::string_view Tag = R"(<meta http-equiv="Content-Security-Policy" content=")";
  const size_t start = html.find(Tag);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t from = start + Tag.size();
  const size_t end = html.find('"', from);
  if (end == std::string_view::npos || end == from) return std::nullopt;
  const std::string_view policy = html.substr(from, end - from);
  const bool plain = std::all_of(policy.begin(), policy.end(),
                                 [](char c) { return c >= ' ' && c <= '~' && c != '&'; });
  return plain ? std::optional<std::string>(policy) : std::nullopt;
}

// The security headers of every answer: the page's policy with what only a header can say.
httplib::Headers SecurityHeaders(const std::string& policy) {
  return {{"Content-Security-Policy", policy + "; frame-ancestors 'none'"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
          {"X-Frame-Options", "DENY"}};
}

// Set on the listening thread while it closes a connection that found no room.
thread_local bool turningAway = false;

// The library's thread pool, with a bound on the connections it holds.
class ConnectionQueue final : public httplib::TaskQueue {
 public:
  void enqueue(std::function<void()> connection) override {
    if (open_ == Workers + Waiting) {
      turningAway = true;
      connection();
      turningAway = false;
      return;
    }
    ++open_;
    workers_.enqueue([this, connection = std::move(connection)] {
      connection();
      --open_;
    });
  }
  void shutdown() override { workers_.shutdown(); }

 private:
  httplib::ThreadPool workers_{Workers};
  std::atomic<size_t> open_ = 0;
};

// SO_REUSEADDR without the library's SO_REUSEPORT, which would let a second server share the port.
void ReuseAddress(socket_t socket) {
  const int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

// Makes closing the socket reset the connection and drop what is still unsent: for a connection
// turned away, or one whose answer did not go out in time.
void Reset(socket_t socket) {
  const linger abort{1, 0};
  setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

class SiteServer final : public httplib::Server {
 public:
  SiteServer(const SiteFiles& files, const std::string& policy) : files_(files) {
    new_task_queue = [] { return new ConnectionQueue; };
    set_socket_options(ReuseAddress);
    set_default_headers(SecurityHeaders(policy));
    set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
      Answer(request, response);
      return HandlerResponse::Handled;
    });
  }

  // Binds 127.0.0.1:port (0: a free port); returns the port, none when it cannot.
  std::optional<uint16_t> Bind(uint16_t port) {
    if (port == 0) {
      const int any = bind_to_any_port(Address);
      if (any <= 0) return std::nullopt;
      port = static_cast<uint16_t>(any);
    } else if (!bind_to_port(Address, port)) {
      return std::nullopt;
    }
    const std::string suffix = ":" + std::to_string(port);
    hosts_ = {std::string(Address) + suffix, "localhost" + suffix};
    if (port == DefaultHttpPort) hosts_.insert(hosts_.end(), {Address, "localhost"});
    return port;
  }

 private:
  // Serves one request on the connection, through a stream with deadlines (the library's own
  // timeouts bound each wait, so a client sending a byte a second would hold a worker for ever),
  // and closes it: whatever else the client sent is never read as a request.
  bool process_and_close_socket(socket_t socket) override {
    DeadlineStream stream(socket);
    const bool served = !turningAway && Serve(stream);
    if (served) {
      stream.SetDeadline(Clock::now() + LingerTime);
      stream.Drain();
    } else {
      Reset(socket);
    }
    ::close(socket);
    return served;
  }

  bool Serve(DeadlineStream& stream) {
    stream.SetDeadline(Clock::now() + IdleTime);
    if (!stream.is_readable()) return false;
    stream.SetDeadline(Clock::now() + RequestTime);
    bool closed = true;  // one request a connection, whatever the request asks
    return process_request(stream, true, closed, IgnoreRanges);
  }

  // Every answer is a whole file: many ranges would multiply one request's answer.
  static void IgnoreRanges(httplib::Request& request) { request.ranges.clear(); }

  void Answer(const httplib::Request& request, httplib::Response& response) const {
    const bool known = request.get_header_value_count("Host") == 1 &&
                       std::ranges::find(hosts_, request.get_header_value("Host")) != hosts_.end();
    if (!known) {
      response.status = 421;  // a name that is not this server's: DNS rebinding, for one
      return;
    }
    if (request.method != "GET" && request.method != "HEAD") {
      response.status = 405;
      response.set_header("Allow", "GET, HEAD");
      return;
    }
    const std::string_view path = request.path;
    const auto file =
        path.starts_with('/') ? Find(path == "/" ? HomePage : path.substr(1)) : files_.end();
    if (file == files_.end()) {
      response.status = 404;
      return;
    }
    const std::vector<uint8_t>& bytes = file->second;
    response.status = 200;
    response.set_header("Accept-Ranges", "none");
    response.set_content_provider(
        bytes.size(), ContentType(file->first),
        [&bytes](size_t offset, size_t length, httplib::DataSink& sink) {
          return sink.write(reinterpret_cast<const char*>(bytes.data()) + offset, length);
        });
  }

  SiteFiles::const_iterator Find(std::string_view name) const {
    return std::ranges::find(files_, name, &SiteFiles::value_type::first);
  }

  const SiteFiles& files_;
  std::vector<std::string> hosts_{};  // the Host headers it answers
};

}  // namespace

int ServeSite(const SiteFiles& files, uint16_t port) {
  const auto page = std::ranges::find(files, HomePage, &SiteFiles::value_type::first);
  const std::optional<std::string> policy =
      page == files.end()
          ? std::nullopt
          : PagePolicy({reinterpret_cast<const char*>(page->second.data()), page->second.size()});
  if (!policy) return Fail("the page's index.html has no Content-Security-Policy to serve it with");
  SiteServer server(files, *policy);
  const std::optional<uint16_t> bound = server.Bind(port);
  if (!bound) {
    return Fail("cannot listen on " + std::string(Address) + ":" + std::to_string(port) +
                " (is it in use?)");
  }
  std::printf("serving it at http://%s:%u/ (Ctrl-C stops)\n", Address, *bound);
  std::fflush(stdout);
  return server.listen_after_bind() ? exit_status::Ok : Fail("the server stopped");
}

}  // namespace vrk::nfo
