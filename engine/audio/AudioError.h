#pragma once
// engine::AudioError — every failure of the audio module: a clip file that cannot be read, a
// device that cannot be opened for the asked back end. The message names the file at fault:
//   "Audio/Sounds/hit.wav: truncated: the data chunk declares 88200 bytes, 4410 are present"

#include <stdexcept>
#include <string>

namespace engine {

class AudioError : public std::runtime_error {
 public:
  /// A failure with no file to blame.
  explicit AudioError(const std::string& message);
  /// A failure of `file`; what() is "file: message".
  AudioError(std::string file, const std::string& message);

  /// The file at fault, "" when none.
  const std::string& file() const { return file_; }
  /// The message without the file prefix.
  const std::string& detail() const { return detail_; }

 private:
  std::string file_;
  std::string detail_;
};

}  // namespace engine
