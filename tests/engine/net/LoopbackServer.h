/*
 * Serves canned answers over real sockets, so that client code can be tested without an outside
 * network. The constructor binds and starts the accepting thread, which hands each connection to a
 * thread running Serve; that one records the target, waits while answers are held, then calls the
 * handler and sends the reply. The hold flag and the target list are guarded by one mutex, and the
 * counters and the stop flag are atomic. The handler runs on the connection threads, so it must
 * cope with being called from several at once.
 */
#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests, on plain sockets: one thread accepts, one thread
// per connection reads the request line and answers with what `handler` returns for the path.
// `Hold()` makes every new answer wait until `Release()`; the server counts the connections open
// at once. It listens on an ephemeral port; Stop() (or the destructor) closes everything.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Reply {
  int status = 200;
  std::string body;
};

class LoopbackServer {
 public:
  using Handler = std::function<Reply(const std::string& target)>;

  explicit LoopbackServer(Handler handler, int port = 0) : handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Lets a fixed port be bound again while closed connections from an earlier run still linger
    // on it.
    const int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 64) != 0)
      throw std::runtime_error("LoopbackServer: cannot listen on 127.0.0.1:" + std::to_string(port));
    // With port 0 the system picks a free port during bind, so the real number has to be read back
    // before Url can be used.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the socket, the port and every member the thread uses are ready.
    acceptor_ = std::thread([this] { Accept(); });
  }
  ~LoopbackServer() { Stop(); }

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      held_ = false;
    }
    // Notified after the lock is given up, so that woken threads do not run straight into a mutex
    // still held here.
    released_.notify_all();
  }
  /// The most connections that were being answered at once.
  int mostAtOnce() const { return mostAtOnce_; }
  /// Request targets seen, in arrival order.
  std::vector<std::string> targets() {
    // Returns a copy made under the lock, because connection threads may be appending at the same
    // time.
    std::lock_guard lock(mutex_);
    return targets_;
  }

  void Stop() {
    // The exchange lets only the first call do the work, so the destructor after an explicit Stop
    // does nothing more.
    if (stopped_.exchange(true)) return;
    // The stop flag is already set, so connections woken by this skip their answer and finish.
    // Without it, a held connection would block the joins below for ever.
    Release();
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    // The acceptor is joined first because it alone adds to the list of connections; after that
    // the list can be walked without a lock.
    if (acceptor_.joinable()) acceptor_.join();
    for (std::thread& t : connections_) t.join();
  }

 private:
  void Accept() {
    while (!stopped_) {
      const int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) return;
      connections_.emplace_back([this, client] { Serve(client); });
    }
  }

  void Serve(int client) {
    const int now = ++open_;
    // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends once
    // this thread has stored its count or another has stored one at least as large: with 2 stored
    // and 3 open now, the 3 goes in unless a 3 or more got there first.
    for (int seen = mostAtOnce_; now > seen && !mostAtOnce_.compare_exchange_weak(seen, now);) {
    }
    std::string request;
    char buffer[2048];
    // Reads until the blank line that ends the headers, which may arrive in several pieces. A
    // closed or failed connection ends the loop early, and a body is not waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // The target lies between the first two spaces. In "GET /a HTTP/1.1" they are at 3 and 6, so 6
    // - 3 - 1 = 2 characters from index 4 give "/a".
    const std::size_t space = request.find(' ');
    const std::string target =
        space == std::string::npos ? "" : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    {
      std::unique_lock lock(mutex_);
      // Noted before the wait, so a test can see that a request has arrived while its answer is
      // still held.
      targets_.push_back(target);
      // The wait gives up the mutex while it sleeps, so other connections can still register and
      // Release can get in.
      released_.wait(lock, [this] { return !held_ || stopped_; });
    }
    if (!stopped_) {
      const Reply reply = handler_(target);
      // The length counts bytes, so bodies with zero bytes arrive whole. Each connection carries
      // one answer and is then closed, as the header announces.
      const std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                               std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
      const std::string whole = head + reply.body;
      ::send(client, whole.data(), whole.size(), MSG_NOSIGNAL);
    }
    --open_;
    ::close(client);
  }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopped_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool held_ = false;
  std::vector<std::string> targets_;
  std::atomic<int> open_{0};
  std::atomic<int> mostAtOnce_{0};
};

/// A loopback port nothing listens on (bound, then closed).
inline int RefusingPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(s);
  return ntohs(address.sin_port);
}

}  // namespace nettest
