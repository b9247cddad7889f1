/*
 * Runs HTTP transfers on a worker thread and hands their outcomes back to the main thread. Start
 * queues a request and keeps its task under an id; Run moves requests onto curl's multi handle and
 * pushes each outcome to finished_; Deliver matches outcomes to tasks by id. The mutex guards
 * queued_ and finished_, while tasks_ stays with the main thread and needs no lock.
 */
#include "engine/net/curl/CurlBackend.h"

#include <curl/curl.h>

#include <utility>

namespace engine {
namespace {

// One transfer on the wire.
struct Transfer {
  std::uint64_t id = 0;
  std::string url;
  std::string body;
  std::size_t limit = 0;
  bool oversized = false;
  CURL* easy = nullptr;
};

// curl's write callback, called on the worker for each chunk of a body. The check comes before the
// append, so a body never exceeds its limit: with 4194304 bytes allowed and 4194300 held, a chunk
// of 4 is kept and a chunk of 5 ends the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer->body.size() + bytes > transfer->limit) {
    transfer->oversized = true;
    return 0;  // stops the transfer with a write error
  }
  transfer->body.append(data, bytes);
  return bytes;
}

struct GlobalInit {
  GlobalInit() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

HttpClient::Backend::Backend(const HttpClient::Options& options) : options_(options) {
  static GlobalInit init;
  // With a bound of zero the start loop in Run would never take a request, so one is the least.
  if (options_.maxInFlight == 0) options_.maxInFlight = 1;
  delivering_.reserve(16);
  finished_.reserve(16);
  multi_ = curl_multi_init();
  if (multi_ == nullptr) throw HttpError("HTTP client: libcurl could not start");
  // Started last, because Run uses the options and the multi handle at once.
  worker_ = std::thread([this] { Run(); });
}

// The flag is set before the wake-up so that the woken worker sees it. The join must precede the
// cleanup, since the worker uses the multi handle until it returns. Answers that finished but were
// not delivered still have their tasks in tasks_, so those fault as well.
HttpClient::Backend::~Backend() {
  stopping_ = true;
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
  FaultAll("the HTTP client was shut down");
}

void HttpClient::Backend::FaultAll(const std::string& reason) {
  // The tasks are moved out first, so tasks_ is already empty while they are being faulted.
  std::unordered_map<std::uint64_t, Task<HttpResponse>> tasks = std::move(tasks_);
  tasks_.clear();
  for (auto& [id, task] : tasks) task.SetException(std::make_exception_ptr(HttpError(reason)));
}

Task<HttpResponse> HttpClient::Backend::Start(const std::string& url) {
  Task<HttpResponse> task = Task<HttpResponse>::Pending();
  {
    std::lock_guard lock(mutex_);
    // Only waiting requests count here, not those on the wire. A refused request uses up no id and
    // never enters tasks_, so pending() does not include it.
    if (queued_.size() >= options_.maxQueued) {
      task.SetException(std::make_exception_ptr(HttpError("HTTP request refused: " + std::to_string(options_.maxQueued) +
                                                          " requests are already waiting")));
      return task;
    }
    queued_.push_back({nextId_, url});
  }
  // The worker may finish this id before the task is stored, but Deliver runs on this same thread
  // and so cannot look for it too early.
  tasks_.emplace(nextId_++, task);
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return task;
}

std::size_t HttpClient::Backend::Deliver() {
  // The common frame: nothing arrived; no lock, no heap.
  if (finishedCount_.load(std::memory_order_acquire) == 0) return 0;
  {
    std::lock_guard lock(mutex_);
    // delivering_ was left empty by the previous call, so the swap gives the worker an empty
    // vector that keeps its capacity, and the lock is held only briefly.
    delivering_.swap(finished_);
    finishedCount_.store(0, std::memory_order_release);
  }
  std::size_t delivered = 0;
  for (Finished& done : delivering_) {
    auto found = tasks_.find(done.id);
    if (found == tasks_.end()) continue;
    Task<HttpResponse> task = std::move(found->second);
    // The entry goes before the task completes, so pending() no longer counts it by then.
    tasks_.erase(found);
    ++delivered;
    if (done.ok) {
      task.SetResult(std::move(done.response));
    } else {
      task.SetException(std::make_exception_ptr(HttpError(done.error)));
    }
  }
  delivering_.clear();
  return delivered;
}

// The worker's loop: fill free slots from the queue, let curl move data, collect what ended, then
// sleep until there is socket activity, a wake-up or the time limit.
void HttpClient::Backend::Run() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  std::unordered_map<CURL*, Transfer> active;
  auto finish = [&](Finished done) {
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(done));
    finishedCount_.store(finished_.size(), std::memory_order_release);
  };
  while (!stopping_) {
    // Start what waits, up to the bound.
    while (active.size() < options_.maxInFlight) {
      Request request;
      {
        std::lock_guard lock(mutex_);
        if (queued_.empty()) break;
        request = std::move(queued_.front());
        queued_.pop_front();
      }
      CURL* easy = curl_easy_init();
      if (easy == nullptr) {
        Finished failed;
        failed.id = request.id;
        failed.error = "HTTP request failed: libcurl could not make a transfer";
        finish(std::move(failed));
        // The failed request took no slot, so the loop goes on to the next one waiting.
        continue;
      }
      // curl keeps a pointer to this entry through WRITEDATA. References into an unordered_map
      // survive rehashing, so adding further transfers does not invalidate it.
      Transfer& transfer = active[easy];
      transfer.id = request.id;
      transfer.url = std::move(request.url);
      transfer.limit = options_.maxBodyBytes;
      transfer.easy = easy;
      curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
      // Keeps curl from using signals for time-outs, which is needed in a multi-threaded program.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMilliseconds);
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMilliseconds);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
      curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
      curl_multi_add_handle(multi, easy);
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      Transfer& transfer = active[easy];
      Finished done;
      done.id = transfer.id;
      // Copied now because the message is no longer valid once its handle is removed from the
      // multi handle.
      const CURLcode code = message->data.result;
      if (code == CURLE_OK) {
        done.ok = true;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &done.response.status);
        done.response.body = std::move(transfer.body);
      } else if (transfer.oversized) {
        done.error = "HTTP request failed: the answer is larger than " + std::to_string(options_.maxBodyBytes) + " bytes";
      } else {
        // libcurl's generic text for the code: it never carries the address.
        done.error = std::string("HTTP request failed: ") + curl_easy_strerror(code);
      }
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      active.erase(easy);
      finish(std::move(done));
    }
    // Start and the destructor cut this wait short with curl_multi_wakeup; otherwise it lasts at
    // most 100 ms.
    curl_multi_poll(multi, nullptr, 0, 100, nullptr);
  }
  // Easy handles have to leave the multi handle before the destructor cleans that up.
  for (auto& [easy, transfer] : active) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
}

}  // namespace engine
