#include "app/CommandLine.h"

#include <charconv>
#include <stdexcept>

namespace app {
namespace {

template <class T>
T ParseNumber(const std::string& option, const std::string& text) {
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw std::invalid_argument(option + " expects a whole number, got \"" + text + "\"");
  }
  return value;
}

}  // namespace

Options ParseCommandLine(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(a + " needs a value");
      return arguments[++i];
    };
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--frames") {
      options.frames = ParseNumber<std::int64_t>(a, value());
      if (options.frames < 0) throw std::invalid_argument("--frames cannot be negative");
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
    } else {
      throw std::invalid_argument("unknown option \"" + a + "\" (see --help)");
    }
  }
  return options;
}

std::string UsageText() {
  return "Usage: orvane-runner [options]\n"
         "\n"
         "  --headless          run without a window, fixed 1/60 s frames\n"
         "  --frames N          stop after N frames (headless default 600)\n"
         "  --trace-events      print every raised event as \"frame <n> <EventName> [payload]\" on stderr\n"
         "  --seed S            seed the random generator (a run replays exactly)\n"
         "  --data-dir DIR      write everything below DIR (default: the per-user data directory)\n"
         "  --content-dir DIR   read the game's content from DIR (default: ./content)\n"
         "  --help              show this text\n";
}

}  // namespace app
