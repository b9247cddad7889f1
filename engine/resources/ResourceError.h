#pragma once
// engine::ResourceError — every failure of the resource store, the YAML reader and the template
// loader. The message names the resource file and, where known, the line and column:
//   "Prefabs/UI/button.yaml:12: field \"Button.scale\": expected a list of 3 numbers, got \"big\""

#include <stdexcept>
#include <string>

namespace engine {

class ResourceError : public std::runtime_error {
 public:
  /// A failure with no single file to blame (a bad content root, a bad argument).
  explicit ResourceError(const std::string& message);
  /// A failure in `file` (store-relative); line and column are 1-based, 0 when unknown.
  /// what() is "file:line:column: message", leaving out the parts that are unknown.
  ResourceError(std::string file, int line, int column, const std::string& message);

  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return column_; }
  /// The message without the location prefix.
  const std::string& detail() const { return detail_; }

 private:
  std::string file_;
  int line_ = 0;
  int column_ = 0;
  std::string detail_;
};

}  // namespace engine
