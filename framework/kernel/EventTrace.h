#pragma once
// Orvane::EventTrace — the process-wide hook behind --trace-events.
//
// With no hook installed (the default) raising an event costs one predictable branch more and
// nothing per subscriber. With a hook, every Call first formats its payload as text and hands it
// to the hook together with the event's name:
//   bool "True"/"False", integers in decimal, strings as they are, Vector2 "(x, y)" with up to two
//   decimals, ItemData as its three fields; several payload values are separated by one space.
// Payload types of other modules join in by declaring AppendTraceValue(std::string&, T) in the
// namespace of T (found by argument-dependent lookup).

#include <string>
#include <string_view>

#include "engine/core/Vector2.h"
#include "framework/kernel/ItemData.h"

namespace Orvane {

class EventTrace {
 public:
  /// Receives the name of the event being raised and its payload as text ("" without payload).
  using Hook = void (*)(std::string_view eventName, std::string_view payload);

  /// Installs `hook` (nullptr turns tracing off); returns the previous hook.
  static Hook SetHook(Hook hook);
  /// The installed hook, nullptr when tracing is off.
  static Hook GetHook() { return hook; }

 private:
  template <class... Args>
  friend class Event;

  static inline constinit Hook hook = nullptr;
};

/// Appends the trace text of one payload value to `out`.
void AppendTraceValue(std::string& out, bool value);
void AppendTraceValue(std::string& out, int value);
void AppendTraceValue(std::string& out, const std::string& value);
void AppendTraceValue(std::string& out, engine::Vector2 value);
void AppendTraceValue(std::string& out, const ItemData& value);
// A pointer would otherwise silently print as a bool: pointer payloads need their own overload.
template <class T>
void AppendTraceValue(std::string& out, T* value) = delete;

/// The payload values as trace text, separated by single spaces.
template <class... Args>
std::string FormatTracePayload(const Args&... values) {
  std::string out;
  if constexpr (sizeof...(Args) > 0) {
    bool first = true;
    (..., (out += first ? "" : " ", first = false, AppendTraceValue(out, values)));
  }
  return out;
}

}  // namespace Orvane
