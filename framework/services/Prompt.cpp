#include "framework/services/Prompt.h"

#include <vector>

#include "framework/kernel/Events.h"

namespace Orvane {
namespace {
// Tasks handed out by WaitForResponse and not answered yet.
std::vector<engine::Task<std::string>> waiting;
}  // namespace

void Prompt::Initialize() { Events::promptResponseHandler = &Prompt::OnResponse; }

engine::Task<std::string> Prompt::Show(const std::string& title, const std::string& message,
                                       const std::string& placeholder) {
  EnsureInitialized();
  isResponded = false;
  response.clear();
  if (!show) return {};
  return show(title, message, placeholder);
}

void Prompt::OnResponse(const std::string& text) {
  isResponded = true;
  response = text;
  std::vector<engine::Task<std::string>> answered = std::move(waiting);
  waiting.clear();
  for (engine::Task<std::string>& task : answered) task.SetResult(response);
}

engine::Task<std::string> Prompt::WaitForResponse() {
  engine::Task<std::string> task = engine::Task<std::string>::Pending();
  if (isResponded) {
    // Answered before the caller began to wait (a platform that answers at once).
    task.SetResult(response);
  } else {
    waiting.push_back(task);
  }
  return task;
}

}  // namespace Orvane
