// The game binary, headless: the preloader made by the scene assembly starts the initialisation
// and reports every step, the start-up events come in their order, and the menu screen is shown
// in the frame of the first reset.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

RunResult RunBinary(const std::string& arguments) {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("orvane-flow-binary-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  const std::string command = std::string(ORVANE_BINARY_DIR) + "/bin/orvane-runner --data-dir " + data.string() + " " +
                              arguments + " 2>&1";
  RunResult run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove_all(data);
  return run;
}

TEST(FlowBinary, ThePreloaderStartsTheApplicationAndTheMenuComesWithTheFirstReset) {
  const RunResult run = RunBinary("--headless --frames 240 --trace-events");
  ASSERT_EQ(run.exitCode, 0) << run.output;

  // stdout and stderr are buffered differently: order across them is read from the frame numbers.
  //   "frame 12: initialising LevelsManager (33%)"   a preloader report (stdout)
  //   "frame 40: screen Menu, popup null"            a screen change (stdout)
  //   "frame 40 PostReset"                           an event raised (stderr)
  std::vector<std::string> steps;
  std::vector<long> stepFrames;
  std::vector<std::string> screens;
  long menuFrame = -1;
  std::vector<std::pair<long, std::string>> events;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    long frame = 0;
    char word[128] = {};
    char second[128] = {};
    if (std::sscanf(line.c_str(), "frame %ld: initialising %127s", &frame, word) == 2) {
      steps.emplace_back(word);
      stepFrames.push_back(frame);
    } else if (std::sscanf(line.c_str(), "frame %ld: screen %127[^,], popup %127s", &frame, word, second) == 3) {
      screens.push_back(std::string(word) + "/" + second);
      if (std::string(word) == "Menu" && menuFrame < 0) menuFrame = frame;
    } else if (std::sscanf(line.c_str(), "frame %ld %127s", &frame, word) == 2) {
      const std::string name = word;
      if (name != "Update" && name != "LateUpdate") events.emplace_back(frame, name);
    }
  }

  // One report per type, the first before any frame ran, then one every two frames; the game's
  // managers in their order.
  ASSERT_GE(steps.size(), 3u) << run.output;
  EXPECT_EQ(stepFrames.front(), 0);
  for (std::size_t i = 1; i < stepFrames.size(); ++i) EXPECT_EQ(stepFrames[i] - stepFrames[i - 1], 2) << steps[i];
  const auto currency = std::find(steps.begin(), steps.end(), "CurrencyManager");
  const auto levels = std::find(steps.begin(), steps.end(), "LevelsManager");
  ASSERT_NE(currency, steps.end()) << run.output;
  ASSERT_NE(levels, steps.end()) << run.output;
  EXPECT_LT(currency, levels);

  // The start-up announcements together, in order, and the menu shown in the same frame.
  std::vector<std::string> order;
  long resetFrame = -1;
  for (const auto& [frame, name] : events) {
    if (name == "ApplicationLoaded" || name == "ApplicationStarted" || name == "PreReset" || name == "Reset" ||
        name == "PostReset") {
      order.push_back(name);
      if (name == "PostReset") resetFrame = frame;
    }
    EXPECT_NE(name, "LevelStarted") << "nothing starts a level without a touch";
  }
  EXPECT_EQ(order, (std::vector<std::string>{"ApplicationLoaded", "ApplicationStarted", "PreReset", "Reset", "PostReset"}));
  EXPECT_EQ(menuFrame, resetFrame);
  EXPECT_EQ(screens, std::vector<std::string>{"Menu/null"});
  EXPECT_NE(run.output.find("application loaded, started and reset"), std::string::npos) << run.output;
}

}  // namespace
