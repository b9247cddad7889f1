#pragma once
// The command line of orvane-runner.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;          ///< --version: print the build's version and commit, then exit
  bool headless = false;
  bool windowed = false;         ///< asked for explicitly (a window is the default anyway)
  bool fullscreen = false;
  int width = 0;                 ///< --size: window points, or the headless screen's pixels; 0: default
  int height = 0;
  std::string screenshot;        ///< PNG of the last frame; empty: none
  std::array<int, 4> safeArea{0, 0, 0, 0};  ///< insets in pixels: top, right, bottom, left
  /// --frames: stop after this many frames; 0 runs until the game quits (Esc, the window's close
  /// button, or the game itself), headless or not. Absent: 600 headless, until quit in a window.
  std::optional<std::int64_t> frames;
  bool traceEvents = false;
  std::optional<std::uint32_t> seed;
  std::string dataDir;           ///< empty: the platform's per-user data directory
  std::string contentDir;        ///< empty: "content" next to the binary's source tree, or ./content
  std::string consent;           ///< --consent: "accept", "decline", "ask" or empty (ask in a window only)
  double advertSeconds = 5.0;    ///< --ad-seconds: how long a placeholder advert stays
  std::string answers;           ///< --answers: file of scripted answers to prompts and alerts
  // Playing by itself, recording and replaying.
  bool autoplay = false;         ///< the bot plays, dragging the pointer as a finger would
  int levels = 0;                ///< stop after this many finished levels; 0: no limit
  std::string record;            ///< write every input of the run into this file
  std::string replay;            ///< replay this recording headless (never touching saved progress)
  bool heapReport = false;       ///< --heap-report: the live heap after every finished level
};

/// The frame budget of a headless run when neither --frames nor --levels is given.
inline constexpr std::int64_t kDefaultHeadlessFrames = 600;
/// With --levels and no --frames, a headless run's budget per level (ten minutes at 60 Hz).
inline constexpr std::int64_t kFramesPerLevelAtMost = 36000;

/// Parses argv; throws std::invalid_argument with a message naming the bad option. Options that
/// take a value accept it as the next argument or after "=" ("--frames=120").
Options ParseCommandLine(const std::vector<std::string>& arguments);

/// The frame budget the options ask for: --frames, else (headless) 36000 per level of --levels or
/// 600, else 0 (a window runs until quit).
std::int64_t FrameBudget(const Options& options);

/// The text printed by --help.
std::string UsageText();

}  // namespace app
