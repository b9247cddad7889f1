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
  bool headless = false;
  bool windowed = false;         ///< asked for explicitly (a window is the default anyway)
  bool fullscreen = false;
  int width = 0;                 ///< --size: window points, or the headless screen's pixels; 0: default
  int height = 0;
  std::string screenshot;        ///< PNG of the last frame; empty: none
  std::array<int, 4> safeArea{0, 0, 0, 0};  ///< insets in pixels: top, right, bottom, left
  std::int64_t frames = 0;      ///< 0: run until quit (headless default: 600)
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
};

/// Parses argv; throws std::invalid_argument with a message naming the bad option.
Options ParseCommandLine(const std::vector<std::string>& arguments);

/// The text printed by --help.
std::string UsageText();

}  // namespace app
