/*
 * Turns the argument list into one Options value, or throws std::invalid_argument with text meant
 * for the user. ParseCommandLine walks the list: Split separates an inline value, a chain of name
 * tests picks the field, and the small parsers convert and check its text. Rules about
 * combinations run after the walk, so the order of options does not affect them. FrameBudget later
 * derives the host's frame limit from the finished Options.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <limits>
#include <utility>
#include <stdexcept>

namespace app {
namespace {

// std::from_chars ignores the locale and accepts no leading spaces or plus sign, and a minus only
// for signed T.
template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Tested before the general failure so the message can state the limits of T: --seed 4294967296
  // is told the range 0 to 4294967295.
  if (error == std::errc::result_out_of_range) {
    throw std::invalid_argument(option + " expects a whole number from " + std::to_string(std::numeric_limits<T>::min()) +
                                " to " + std::to_string(std::numeric_limits<T>::max()) + ", got \"" + text + "\"");
  }
  // Parsing stops at the first character that does not fit, so the end must be checked too: "12px"
  // yields 12 with end at the p and is refused.
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument(option + " expects a whole number, got \"" + text + "\"");
  }
  return value;
}

// "--name=value" split in two; a bare "--name" keeps an empty value and no "=".
struct Argument {
  std::string name;
  // Absent and empty differ: "--record=" holds an empty string, which the option's own check
  // rejects, while "--record" holds nothing and takes the next argument.
  std::optional<std::string> inlineValue;
};

Argument Split(const std::string& text) {
  // The first "=" splits, so "--data-dir=a=b" gives the value "a=b".
  const auto equals = text.find('=');
  if (text.rfind("--", 0) != 0 || equals == std::string::npos) return {text, std::nullopt};
  return {text.substr(0, equals), text.substr(equals + 1)};
}

// Used only to word the error for an inline value. A flag missing here would still work bare, but
// "--flag=1" would be called an unknown option.
bool IsFlag(const std::string& name) {
  return name == "--help" || name == "--version" || name == "--headless" || name == "--windowed" ||
         name == "--fullscreen" || name == "--trace-events" || name == "--autoplay" ||
         name == "--heap-report";
}

// An option handled below but missing here would accept "--name value" and refuse "--name=value".
bool TakesValue(const std::string& name) {
  return name == "--size" || name == "--screenshot" || name == "--safe-area" || name == "--frames" ||
         name == "--seed" || name == "--data-dir" || name == "--content-dir" || name == "--consent" ||
         name == "--ad-seconds" || name == "--answers" || name == "--levels" || name == "--record" ||
         name == "--replay";
}

// "WxH" with both between 1 and 16384.
void ParseSize(const std::string& text, Options& options) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw std::invalid_argument("--size expects WIDTHxHEIGHT, got \"" + text + "\"");
  const int w = ParseNumber<int>("--size", text.substr(0, x));
  const int h = ParseNumber<int>("--size", text.substr(x + 1));
  // Both sides are checked before either is stored, so a width above 0 means the height is set
  // too; Run tests the width alone.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) {
    throw std::invalid_argument("--size needs a width and height between 1 and 16384, got \"" + text + "\"");
  }
  options.width = w;
  options.height = h;
}

// "T,R,B,L", four insets of zero or more pixels.
std::array<int, 4> ParseInsets(const std::string& text) {
  std::array<int, 4> insets{};
  std::size_t at = 0;
  for (int i = 0; i < 4; ++i) {
    const auto comma = text.find(',', at);
    // True when a needed comma is missing or a fourth one is present: "1,2,3" throws at i = 2
    // because no comma is found, "1,2,3,4,5" at i = 3 because one is.
    if ((i < 3) == (comma == std::string::npos)) {
      throw std::invalid_argument("--safe-area expects four numbers TOP,RIGHT,BOTTOM,LEFT, got \"" + text + "\"");
    }
    // For the last number comma is npos, and substr cuts the oversized length at the end of the
    // text.
    insets[static_cast<std::size_t>(i)] = ParseNumber<int>("--safe-area", text.substr(at, comma - at));
    if (insets[static_cast<std::size_t>(i)] < 0) throw std::invalid_argument("--safe-area insets cannot be negative");
    at = comma + 1;
  }
  return insets;
}

}  // namespace

// A repeated option overwrites its earlier value. --help does not end the walk, so a bad option
// beside it still throws.
Options ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Argument argument = Split(arguments[i]);
    const std::string& a = argument.name;
    // The flag branches below never look at an inline value, so without this check "--headless=no"
    // would turn headless on.
    if (argument.inlineValue && !TakesValue(a)) {
      throw std::invalid_argument(IsFlag(a) ? a + " takes no value, got \"" + arguments[i] + "\""
                                            : "unknown option \"" + arguments[i] + "\" (see --help)");
    }
    // Advances i past the argument it hands out, so a branch may call it once at most. The next
    // argument is taken as it stands, which lets "--frames -5" reach the range check.
    auto value = [&]() -> const std::string& {
      if (argument.inlineValue) return *argument.inlineValue;
      if (i + 1 >= arguments.size()) throw std::invalid_argument(a + " needs a value");
      return arguments[++i];
    };
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--windowed") {
      options.windowed = true;
    } else if (a == "--fullscreen") {
      options.fullscreen = true;
    } else if (a == "--size") {
      ParseSize(value(), options);
    } else if (a == "--screenshot") {
      options.screenshot = value();
      // An empty name is how Options says no screenshot was asked for, so an explicit empty one
      // must not pass for that. The file and directory options below follow the same rule.
      if (options.screenshot.empty()) throw std::invalid_argument("--screenshot cannot be empty");
    } else if (a == "--safe-area") {
      options.safeArea = ParseInsets(value());
    } else if (a == "--frames") {
      options.frames = ParseNumber<std::int64_t>(a, value());
      if (*options.frames < 0) throw std::invalid_argument("--frames cannot be negative (0 runs until the game quits)");
    } else if (a == "--trace-events") {
      options.traceEvents = true;
    } else if (a == "--seed") {
      options.seed = ParseNumber<std::uint32_t>(a, value());
    } else if (a == "--data-dir") {
      options.dataDir = value();
      if (options.dataDir.empty()) throw std::invalid_argument("--data-dir cannot be empty");
    } else if (a == "--content-dir") {
      options.contentDir = value();
      if (options.contentDir.empty()) throw std::invalid_argument("--content-dir cannot be empty");
    } else if (a == "--consent") {
      options.consent = value();
      if (options.consent != "accept" && options.consent != "decline" && options.consent != "ask")
        throw std::invalid_argument("--consent expects accept, decline or ask, got \"" + options.consent + "\"");
    } else if (a == "--ad-seconds") {
      // Read as a whole number although the field is a double, so "2.5" is refused.
      options.advertSeconds = ParseNumber<int>(a, value());
      if (options.advertSeconds < 1 || options.advertSeconds > 600)
        throw std::invalid_argument("--ad-seconds needs a number of seconds between 1 and 600");
    } else if (a == "--answers") {
      options.answers = value();
      if (options.answers.empty()) throw std::invalid_argument("--answers cannot be empty");
    } else if (a == "--autoplay") {
      options.autoplay = true;
    } else if (a == "--heap-report") {
      options.heapReport = true;
    } else if (a == "--levels") {
      options.levels = ParseNumber<int>(a, value());
      if (options.levels < 1) throw std::invalid_argument("--levels needs at least 1 level");
    } else if (a == "--record") {
      options.record = value();
      if (options.record.empty()) throw std::invalid_argument("--record cannot be empty");
    } else if (a == "--replay") {
      options.replay = value();
      if (options.replay.empty()) throw std::invalid_argument("--replay cannot be empty");
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\" (see --help)");
    }
  }
  // Runs before --replay sets headless below, so a window option beside a replay gets the message
  // that names --replay.
  if (options.headless && (options.windowed || options.fullscreen)) {
    throw std::invalid_argument(std::string("--headless cannot be combined with ") +
                                (options.windowed ? "--windowed" : "--fullscreen"));
  }
  if (options.windowed && options.fullscreen) {
    throw std::invalid_argument("--fullscreen cannot be combined with --windowed: pick one");
  }
  if (!options.replay.empty()) {
    // A replay is the recording's input alone, headless.
    for (const auto& [set, name] : {std::pair{options.windowed, "--windowed"}, {options.fullscreen, "--fullscreen"},
                                    {options.autoplay, "--autoplay"}, {!options.record.empty(), "--record"}}) {
      if (set) throw std::invalid_argument(std::string("--replay cannot be combined with ") + name);
    }
    // Makes main skip its display check and Run pick the headless host without special cases for a
    // replay.
    options.headless = true;
  }
  return options;
}

std::int64_t FrameBudget(const Options& options) {
  // Wins even over --levels, and an explicit 0 passes through as no limit.
  if (options.frames) return *options.frames;
  // A window gets no limit even with --levels; there LevelReport ends the run. Headless, --levels
  // 3 gives 3 * 36000 = 108000 frames, multiplied in 64 bits.
  if (!options.headless) return 0;
  // With a number of levels to play the run lasts until they are done (at most ten minutes of
  // frames each, so a stuck run still ends).
  return options.levels > 0 ? std::int64_t{options.levels} * kFramesPerLevelAtMost : kDefaultHeadlessFrames;
}

// Kept in step with the parser by hand, including the defaults, which are plain text here. main
// adds no newline, so the text must end in one.
std::string UsageText() {
  return "Usage: orvane-runner [options]\n"
         "\n"
         "  --windowed          run in a window of --size (the default)\n"
         "  --fullscreen        run in a window covering the screen (not with --windowed)\n"
         "  --size WxH          window size (default 540x960), or the headless screen (default 1080x1920)\n"
         "  --safe-area T,R,B,L keep these pixels at the top, right, bottom, left clear (notches)\n"
         "  --headless          run without a window, fixed 1/60 s frames\n"
         "  --screenshot FILE   write the last frame as a PNG (headless: drawn off screen)\n"
         "  --frames N          stop after N frames; 0 runs until the game quits\n"
         "                      (default: 600 headless, until quit in a window)\n"
         "  --trace-events      print every raised event as \"frame <n> <EventName> [payload]\" on stderr\n"
         "  --seed S            seed the random generator, 0 to 4294967295 (a run replays exactly)\n"
         "  --data-dir DIR      write everything below DIR (default: the per-user data directory)\n"
         "  --content-dir DIR   read the game's content from DIR (default: beside the binary, see README)\n"
         "  --consent ANSWER    the privacy consent: accept, decline (stored, no dialog) or ask (show the\n"
         "                      dialog also in a headless run)\n"
         "  --ad-seconds N      seconds a placeholder advert stays before closing itself (default 5)\n"
         "  --answers FILE      answer prompts and alerts from FILE, one line each, in order\n"
         "  --autoplay          let the bot play (it drags like a finger; a demo in the window)\n"
         "  --levels N          stop after N finished levels\n"
         "  --heap-report       after each finished level print \"heap <bytes> bytes in use\"\n"
         "  --record FILE       record every input of the run into FILE\n"
         "  --replay FILE       replay a recording headless; saved progress is never touched\n"
         "  --version           print the build's version and commit\n"
         "  --help              show this text\n"
         "\n"
         "Options that take a value also accept it after \"=\" (--frames=120).\n";
}

}  // namespace app
