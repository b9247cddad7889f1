#include "framework/kernel/NativePlugin.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Orvane::Native {
namespace {

struct Message {
  std::string method;
  std::string argument;
};

// The queue is the one place shared with the platform's threads, so it alone is locked.
struct Queue {
  std::mutex mutex;
  std::vector<Message> pending;
  std::vector<Message> delivering;  // swapped with pending so that delivery holds no lock
};

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

CallFunction installed = nullptr;
MessageReceiver receiver = nullptr;

}  // namespace

bool Result::AsBool(bool fallback) const {
  if (const bool* b = std::get_if<bool>(&value)) return *b;
  return fallback;
}

std::int32_t Result::AsInt(std::int32_t fallback) const {
  if (const std::int32_t* i = std::get_if<std::int32_t>(&value)) return *i;
  return fallback;
}

void NativePlugin::Install(CallFunction call) { installed = call; }
bool NativePlugin::IsInstalled() { return installed != nullptr; }

Result NativePlugin::Call(std::string_view className, std::string_view method, std::span<const Value> arguments) {
  if (installed == nullptr) return {};
  return installed(className, method, arguments);
}

void NativePlugin::PostMessage(std::string method, std::string argument) {
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.pending.push_back({std::move(method), std::move(argument)});
}

void NativePlugin::SetReceiver(MessageReceiver r) { receiver = r; }

void NativePlugin::DeliverMessages() {
  Queue& q = TheQueue();
  {
    std::lock_guard lock(q.mutex);
    if (q.pending.empty()) return;
    std::swap(q.pending, q.delivering);
  }
  // Messages posted while these are delivered wait for the next frame.
  for (Message& m : q.delivering) {
    if (receiver == nullptr || !receiver(m.method, m.argument)) {
      engine::Log::Error("A native message for \"" + m.method + "\" has no receiver on the \"events\" object");
    }
  }
  q.delivering.clear();
}

}  // namespace Orvane::Native
