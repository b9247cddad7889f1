#pragma once
// The HTTP client's backend on libcurl: a worker thread driving one multi handle. Private to
// engine/net: nothing outside this folder includes it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine {

class HttpClient::Backend {
 public:
  explicit Backend(const HttpClient::Options& options);
  ~Backend();

  const HttpClient::Options& options() const { return options_; }
  Task<HttpResponse> Start(const std::string& url);
  std::size_t Deliver();
  std::size_t pending() const { return tasks_.size(); }

  struct Finished {
    std::uint64_t id = 0;
    bool ok = false;
    HttpResponse response;
    std::string error;
  };

 private:
  struct Request {
    std::uint64_t id;
    std::string url;
  };

  void Run();
  void FaultAll(const std::string& reason);

  HttpClient::Options options_;
  // Main thread only.
  std::unordered_map<std::uint64_t, Task<HttpResponse>> tasks_;
  std::vector<Finished> delivering_;
  std::uint64_t nextId_ = 1;
  // Shared with the worker.
  std::mutex mutex_;
  std::deque<Request> queued_;
  std::vector<Finished> finished_;
  std::atomic<std::size_t> finishedCount_{0};
  std::atomic<bool> stopping_{false};
  void* multi_ = nullptr;  // CURLM*, for wake-ups
  std::thread worker_;
};

}  // namespace engine
