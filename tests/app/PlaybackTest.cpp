// End-to-end runs of orvane-runner that record, replay and play by themselves: the level lines,
// the bot winning each shipped level, recordings that replay into the same state, recordings
// refused with exit code 2, and replays that leave the player's saved progress alone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host/InputRecording.h"
#include "engine/prefs/Prefs.h"

namespace {

using ::testing::HasSubstr;

// Runs the built runner as a child process and judges it by its exit code, its printed lines and
// the files it leaves behind. RunBinary merges both output streams into one string, and Matching
// then keeps the whole lines accepted by IsLevelLine or IsStateLine, so other log text does not
// disturb a comparison. Runs that are compared share only a recording file: the replay has to
// reproduce the level and state lines from it. Scratch gives each test an empty folder, and the
// paths inside it go to the runner as arguments.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout, then stderr
};

// A scratch folder for one test, removed afterwards.
class Scratch {
 public:
  // The process id keeps test processes running in parallel apart. Within one process the path is
  // the same each time, so only one Scratch may be alive at once: a second would wipe the first
  // one's files. The initial removal clears what a killed process with the same id left behind.
  Scratch() : path_(std::filesystem::temp_directory_path() / ("orvane-playback-test-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~Scratch() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The arguments go through the shell as they stand, so they must not hold spaces or shell
// characters within a path. The exit code stays -1 if the pipe cannot be opened, which matches
// neither 0 nor 2, the codes the tests expect.
RunResult RunBinary(const std::string& arguments) {
  const std::string command = std::string(ORVANE_BINARY_DIR) + "/bin/orvane-runner " + arguments + " 2>&1";
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer{};
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  // Called only once the output is read to its end; pclose waits for the child, and a child
  // blocked on a full pipe would never finish.
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

using LinePattern = bool (*)(const std::string&);

// Patterns see each line without its newline, and a last line that lacks one still counts.
std::vector<std::string> Matching(const std::string& text, LinePattern pattern) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (pattern(line)) lines.push_back(line);
  }
  return lines;
}

// Tests the half-open range from..to. An empty range is false, so a missing number is not taken
// for a valid one. If nothing outside the alphabet follows, the search gives npos, which is also
// past the end of the range.
bool AllOf(const std::string& s, std::size_t from, std::size_t to, const char* alphabet) {
  if (from >= to || to > s.size()) return false;
  return s.find_first_not_of(alphabet, from) >= to;
}

// "level <n> succeeded in <frames> frames" or "level <n> failed in <frames> frames".
bool IsLevelLine(const std::string& line) {
  if (line.rfind("level ", 0) != 0) return false;
  // The number starts at 6, after "level ". In "level 12 succeeded in 340 frames" this finds 8,
  // the outcome starts at 9, the frame count at 22 and the tail at 25. The tail must equal "
  // frames" exactly, so a line with anything after it is rejected.
  const std::size_t number = line.find(' ', 6);
  if (number == std::string::npos || !AllOf(line, 6, number, "0123456789")) return false;
  std::size_t rest = number + 1;
  for (const char* outcome : {"succeeded in ", "failed in "}) {
    if (line.compare(rest, std::char_traits<char>::length(outcome), outcome) == 0) {
      rest += std::char_traits<char>::length(outcome);
      const std::size_t frames = line.find(' ', rest);
      return frames != std::string::npos && AllOf(line, rest, frames, "0123456789") &&
             line.substr(frames) == " frames";
    }
  }
  return false;
}

// "state <16 hex digits>".
bool IsStateLine(const std::string& line) {
  // The size is 6 for the prefix plus 16 digits.
  return line.size() == 22 && line.rfind("state ", 0) == 0 && AllOf(line, 6, 22, "0123456789abcdef");
}

// A file that cannot be opened gives an empty string, so callers must check for that.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Playback, ARecordingThatCannotBeReplayedIsRefusedWithExitCode2) {
  const Scratch scratch;
  const RunResult recorded =
      RunBinary("--headless --frames 120 --data-dir " + (scratch / "data").string() + " --record " + (scratch / "run.rec").string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::string good = ReadFile(scratch / "run.rec");
  ASSERT_FALSE(good.empty());
  // Parsed so that one field can be changed and the whole written out again by ToText; editing the
  // build in the raw text would leave it looking damaged rather than foreign.
  const engine::InputRecording parsed = engine::InputRecording::FromText(good, "run.rec", "");

  engine::InputRecording foreign = parsed;
  foreign.build = "0.0.1 0000000000000000000000000000000000000000";
  std::string garbled = good;
  // Flipping the lowest bit turns a digit into its neighbour, such as '1' into '0'. The text keeps
  // its length and shape, so the change has to be caught by a check on the content.
  garbled[garbled.find("frames ") + 7] ^= 1;
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 2), "truncated recording"},
      {"garbled", garbled, "damaged recording"},
      {"from another build", foreign.ToText(), "recorded by another build (0.0.1 0000000000000000000000000000000000000000)"},
      {"not a recording", "\x89PNG\r\n", "not an input recording"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = scratch / "bad.rec";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // runner opens it. Truncating keeps the tail of a longer earlier case out of the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
    const RunResult r = RunBinary("--replay " + file.string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_THAT(r.output, HasSubstr(file.string() + ": "));
    EXPECT_THAT(r.output, HasSubstr(c.problem));
  }
  const RunResult missing = RunBinary("--replay " + (scratch / "missing.rec").string());
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_THAT(missing.output, HasSubstr("missing.rec: cannot be read"));
}

TEST(Playback, AReplayReproducesTheRunAndNeverTouchesSavedProgress) {
  const Scratch scratch;
  const std::string data = (scratch / "data").string();
  const RunResult recorded =
      RunBinary("--headless --frames 200 --seed 77 --data-dir " + data + " --record " + (scratch / "run.rec").string());
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  const std::vector<std::string> recordedState = Matching(recorded.output, IsStateLine);
  // Exactly one state line is required first; otherwise two runs that printed none would compare
  // equal.
  ASSERT_EQ(recordedState.size(), 1u) << recorded.output;

  // Never created by the test, so its existence afterwards can only be the replay's doing.
  const std::filesystem::path elsewhere = scratch / "other-data";
  const RunResult replayed = RunBinary("--replay " + (scratch / "run.rec").string() + " --data-dir " + elsewhere.string());
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(Matching(replayed.output, IsStateLine), recordedState) << replayed.output;
  EXPECT_EQ(Matching(replayed.output, IsLevelLine), Matching(recorded.output, IsLevelLine));
  EXPECT_FALSE(std::filesystem::exists(elsewhere)) << "a replay writes into a data directory of its own";
}

TEST(Playback, TheBotSucceedsTheFirstFiveLevelsFromAFreshStartAndLevelSixIsSaved) {
  const Scratch scratch;
  const std::filesystem::path data = scratch / "data";
  const RunResult r = RunBinary("--headless --autoplay --levels 5 --data-dir " + data.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> expected;
  for (int level = 1; level <= 5; ++level) expected.push_back("level " + std::to_string(level) + " succeeded in");
  std::vector<std::string> got;
  // Cuts after " in", giving "level 1 succeeded in", because the number of frames is not part of
  // what is expected.
  for (const std::string& line : Matching(r.output, IsLevelLine)) got.push_back(line.substr(0, line.find(" in ") + 3));
  EXPECT_EQ(got, expected) << r.output;
  const engine::Prefs saved(data / "preferences.db");
  // The default of 0 makes a missing value fail. After five wins the stored level is the next one
  // to play.
  EXPECT_EQ(saved.GetInt("values.level", 0), 6);
}

// Each shipped level, started from saved progress, played once by the bot with each of two seeds
// (they draw the spinners' senses differently, so the bar meets the runner differently): the bot
// must win every one. A bounded run: a bot that never finishes fails on the missing level line.
class EveryLevel : public ::testing::TestWithParam<int> {};

TEST_P(EveryLevel, TheBotWinsIt) {
  const int level = GetParam();
  const Scratch scratch;
  for (const int seed : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
    // A folder for each seed, so the second run does not start from the progress saved by the
    // first.
    const std::filesystem::path data = scratch / ("data-" + std::to_string(seed));
    std::filesystem::create_directories(data);
    {
      // The inner block destroys this Prefs before the runner opens the same database.
      engine::Prefs saved(data / "preferences.db");
      saved.SetInt("values.level", level);
      saved.Save();
    }
    const RunResult r = RunBinary("--headless --autoplay --levels 1 --frames 9000 --seed " + std::to_string(seed) +
                                  " --data-dir " + data.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::vector<std::string> lines = Matching(r.output, IsLevelLine);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_THAT(lines[0], HasSubstr("level " + std::to_string(level) + " succeeded in")) << lines[0];
  }
}

// Range leaves out its end, so this covers levels 1 to 20. The padded names, such as level_07,
// sort in level order.
INSTANTIATE_TEST_SUITE_P(Playback, EveryLevel, ::testing::Range(1, 21),
                         [](const ::testing::TestParamInfo<int>& level) {
                           return (level.param < 10 ? "level_0" : "level_") + std::to_string(level.param);
                         });

TEST(Playback, ABotsRunRecordedAndReplayedEndsInTheSameState) {
  const Scratch scratch;
  const std::string recording = (scratch / "bot.rec").string();
  const RunResult recorded = RunBinary("--headless --autoplay --levels 1 --seed 5 --data-dir " +
                                       (scratch / "data").string() + " --record " + recording);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.output;
  // One level must have finished, or the comparison of level lines below could pass with both
  // sides empty.
  ASSERT_EQ(Matching(recorded.output, IsLevelLine).size(), 1u) << recorded.output;
  const RunResult replayed = RunBinary("--replay " + recording);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
  EXPECT_EQ(Matching(replayed.output, IsLevelLine), Matching(recorded.output, IsLevelLine));
  EXPECT_EQ(Matching(replayed.output, IsStateLine), Matching(recorded.output, IsStateLine));
  // The recording holds the bot's drags: the replay made them without a bot.
  const engine::InputRecording parsed = engine::InputRecording::Read(recording, "");
  int moves = 0;
  for (const engine::ScriptedEvent& e : parsed.events) {
    moves += e.kind == engine::ScriptedEvent::Kind::Pointer && e.pointer.kind == engine::PointerEvent::Kind::Move;
  }
  EXPECT_GT(moves, 10);
}

}  // namespace
