#pragma once
// engine::HttpClient — asynchronous HTTP GET requests that never hold up a frame.
//
// Requests run on one worker thread of the client (libcurl's multi interface in the private
// backend); at most `maxInFlight` are on the wire at once, the rest wait their turn, and at most
// `maxQueued` may wait (a request beyond that faults at once). Each request has a connect and a
// total time-out. TLS peers and host names are always verified; only http and https are spoken;
// redirects are not followed; a body larger than `maxBodyBytes` faults the request.
//
// Answers are delivered on the main thread by Poll(), which a frame system of the attached world
// runs in the Input phase: every task completed in that frame completes there, once. A frame with
// nothing to deliver takes no lock and touches no heap.
//
// Whatever the status code, an answer is a result (status and body as text); only network and
// protocol failures (refused, unresolved, timed out, TLS, oversized) fault the task, with an
// HttpError whose message names the failure but never the address.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Task.h"

namespace engine {

class World;

struct HttpResponse {
  long status = 0;
  std::string body;
};

/// A network or protocol failure of one request.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HttpClient {
 public:
  struct Options {
    std::size_t maxInFlight = 8;
    std::size_t maxQueued = 64;
    long connectTimeoutMilliseconds = 10000;
    long totalTimeoutMilliseconds = 30000;
    std::size_t maxBodyBytes = 4u << 20;
  };

  HttpClient();
  explicit HttpClient(Options options);
  /// Stops the worker; requests still pending fault with "the HTTP client was shut down"
  /// (delivered at once, on the calling thread).
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url`. Main thread.
  Task<HttpResponse> Get(const std::string& url);

  /// Main thread: completes the tasks whose answers arrived. Returns how many.
  std::size_t Poll();
  /// Runs Poll in `world`'s Input phase until Detach (or the client goes).
  void Attach(World& world);
  void Detach();

  /// Requests started and not yet delivered.
  std::size_t pending() const;
  const Options& options() const;

  /// The backend behind the client (private to engine/net).
  class Backend;

 private:
  std::unique_ptr<Backend> backend_;
  World* world_ = nullptr;
  std::uint32_t systemId_ = 0;
};

}  // namespace engine
