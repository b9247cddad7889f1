#pragma once
// Orvane::Prompt — asks the user to type a line of text.
//
// Show(title, message, placeholder) forgets the last answer and returns the installed function's
// task (none without a bridge); the caller waits for the task's text. The platform's answer comes
// back through OnResponse (the "events" object's OnPromptResponse message), which records it and
// completes every task still waiting for an answer. Only the latest answer is kept. Main thread.

#include <string>

#include "engine/core/Task.h"
#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Prompt : public StaticInitialization<Prompt> {
 public:
  using ShowFunction = Multicast<engine::Task<std::string>(const std::string& title, const std::string& message,
                                                           const std::string& placeholder)>;
  static inline ShowFunction show;
  static inline bool isResponded = false;
  static inline std::string response;

  static engine::Task<std::string> Show(const std::string& title, const std::string& message,
                                        const std::string& placeholder);
  /// Records the answer and completes the tasks waiting for one.
  static void OnResponse(const std::string& text);
  /// A task completed by the next OnResponse (for bridges: what their `show` returns).
  static engine::Task<std::string> WaitForResponse();

 private:
  friend StaticInitialization<Prompt>;
  static void Initialize();
};

/// Orvane::Alert — a message for the user with one button. Without a bridge it does nothing.
class Alert : public StaticInitialization<Alert> {
 public:
  static inline Multicast<void(const std::string& title, const std::string& message)> show;
  static void Show(const std::string& title, const std::string& message) { show(title, message); }

 private:
  friend StaticInitialization<Alert>;
  static void Initialize() {}
};

}  // namespace Orvane
