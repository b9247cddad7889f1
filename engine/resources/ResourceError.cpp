/*
 * Builds the message text of resource errors and keeps its parts for callers.
 */
#include "engine/resources/ResourceError.h"

namespace engine {
namespace {

// "a.yaml", 12, 0 gives "a.yaml:12: " before the message. Without a line the column is dropped
// too.
std::string Compose(const std::string& file, int line, int column, const std::string& message) {
  std::string text = file;
  if (line > 0) {
    text += ':' + std::to_string(line);
    if (column > 0) text += ':' + std::to_string(column);
  }
  if (!text.empty()) text += ": ";
  return text + message;
}

}  // namespace

ResourceError::ResourceError(const std::string& message) : std::runtime_error(message), detail_(message) {}

ResourceError::ResourceError(std::string file, int line, int column, const std::string& message)
    : std::runtime_error(Compose(file, line, column, message)),
      file_(std::move(file)),
      line_(line),
      column_(column),
      detail_(message) {}

}  // namespace engine
