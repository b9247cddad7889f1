#pragma once
// engine::InputRecording — what a player did during one run, as a file: enough to replay the run
// exactly on the same build.
//
// A recording holds the build that made it, the random seed, the level the run started at, the
// number of frames, and, with the frame each belongs to, every pointer event, press of Back, focus
// and pause notification, change of frame length and change of screen size. Its events are HeadlessHost
// script events, so a replay is a HeadlessHost fed with them. A final state digest (whatever the
// application computes from its state after the last frame) lets a replay check it came out the
// same.
//
// The file is text, one record per line, with a checksum over everything before its last line:
//
//   orvane-recording 1
//   build 0.1.0 68901ad82bc296f0e7f57d71ca56dd34b59bc59e
//   seed 12345
//   level 3
//   frames 1800
//   t 1 0.0166666675          frame length from frame 1 on, in seconds
//   s 1 1080 1920             screen size from frame 1 on, in pixels
//   p 120 down 540 400        pointer down / move / up at x, y (pixels, origin bottom left)
//   f 300 0                   focus lost (1: gained) before frame 300
//   z 300 1                   paused (0: resumed) before frame 300
//   b 420                     Back pressed (Esc) for frame 420
//   state 9f1c0a33b2d4e5f6
//   end 4c6f0be2a1d3e597      FNV-1a 64 of every byte before this line
//
// Numbers are written so that they read back bit for bit. Reading refuses, with a RecordingError
// whose message starts with the file's name: a file that cannot be read, is not a recording, is
// cut short (no end line), is damaged (a malformed line, events out of frame order, or a checksum
// that does not match) or comes from another build.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"

namespace engine {

class RecordingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputRecording {
  std::string build;             ///< the build that made it (no line breaks)
  std::uint32_t seed = 0;
  std::int32_t level = 1;        ///< the level the run started at
  std::int64_t frames = 0;       ///< frames the run lasted
  std::vector<ScriptedEvent> events;  ///< Pointer, Focus, Pause, FrameTime and Screen, in frame order
  std::string state;             ///< the digest after the last frame (no spaces); may be empty

  /// The file's text.
  std::string ToText() const;
  /// Parses `text`; `file` names it in errors. A non-empty `expectedBuild` must match `build`.
  static InputRecording FromText(const std::string& text, const std::string& file, const std::string& expectedBuild);

  /// Writes the file whole (through a temporary file, then a rename); RecordingError naming the
  /// file when it cannot.
  void Write(const std::filesystem::path& file) const;
  /// Reads and checks a file (see the header comment).
  static InputRecording Read(const std::filesystem::path& file, const std::string& expectedBuild);
};

}  // namespace engine
