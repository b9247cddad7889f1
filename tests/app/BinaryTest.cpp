// End-to-end runs of the orvane-runner binary.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An exitCode of -1 means that the pipe could not be opened or that the command did not end by a
// normal exit, so it cannot be mistaken for a status the program returned.
struct RunResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// ORVANE_BINARY_DIR is a macro the build must define as a string literal.
std::string BinaryPath() { return std::string(ORVANE_BINARY_DIR) + "/bin/orvane-runner"; }

// Runs the binary with its own data directory, from `workingDirectory` when one is given.
RunResult RunBinary(const std::string& arguments, const char* stderrOnly = nullptr,
                    const std::filesystem::path& workingDirectory = {}, const std::string& environment = {}) {
  // The process id keeps test processes running side by side apart. Runs within one process share
  // the name but follow one another, and the folder is removed after each, so no run sees the data
  // of the one before.
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("orvane-binary-test-" + std::to_string(::getpid()));
  // The environment text is joined directly to the binary's path, so it must end with a space.
  // Only whether stderrOnly is null matters, not its text. The order of the redirections counts:
  // stderr is first pointed at the pipe, then stdout alone is discarded.
  std::string command = environment + BinaryPath() + " --data-dir " + data.string() + " " + arguments +
                        (stderrOnly != nullptr ? " 2>&1 1>/dev/null" : " 2>&1");
  // With && the binary does not start if the folder cannot be entered. The quotes keep a folder
  // name with spaces in one piece.
  if (!workingDirectory.empty()) command = "cd '" + workingDirectory.string() + "' && " + command;
  RunResult result;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  // Reads until end of file before pclose, so the child can't block on a full pipe and the output
  // is complete when its status is collected.
  std::array<char, 4096> buffer{};
  size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove_all(data);
  return result;
}

// The line breaks are dropped, and a final one adds no empty entry, so back() is the last line
// printed. Empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// The exit code alone would not show how far the run got, so the closing line's frame count is
// checked too.
TEST(Binary, HeadlessRunOfNFramesExitsCleanly) {
  const RunResult r = RunBinary("--headless --frames 30");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ran 30 frames"), std::string::npos) << r.output;
}

TEST(Binary, TraceEventsShowsTheStartUpSequenceInOrder) {
  // The argument "stderr" only has to be non-null; it limits the output to stderr, where the trace
  // is expected.
  const RunResult r = RunBinary("--headless --frames 200 --trace-events", "stderr");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  std::vector<std::string> trace;
  for (const std::string& line : Lines(r.output))
    if (line.rfind("frame ", 0) == 0) trace.push_back(line);
  // The start-up announcements come together, in this order, before the first Update.
  const std::vector<std::string> order = {"DirectorStarted", "ApplicationLoaded", "ApplicationStarted",
                                          "PreReset",        "Reset",             "PostReset",
                                          "Update"};
  // The index of the event awaited next. It moves on only at a match, so other events may stand
  // between the expected ones, and it reaches order.size() once all seven were found in sequence.
  std::size_t at = 0;
  std::string frameOfLoad;
  for (const std::string& line : trace) {
    // The last space divides a line: "frame 12 Reset" gives the event "Reset" and the frame label
    // "frame 12".
    const std::string event = line.substr(line.rfind(' ') + 1);
    if (at < order.size() && event == order[at]) {
      if (event == "ApplicationLoaded") frameOfLoad = line.substr(0, line.rfind(' '));
      if (event == "PostReset") {
        // Equal labels show that loading and the last reset announcement fell in the same frame.
        EXPECT_EQ(line.substr(0, line.rfind(' ')), frameOfLoad);
      }
      ++at;
    }
  }
  EXPECT_EQ(at, order.size()) << r.output;
  EXPECT_EQ(trace.back(), "frame 200 ApplicationFinished");
}

// Covers both endings of the closing line: 400 frames are enough for start-up to finish, 3 are
// not. Both runs still exit with 0, so an unfinished start-up is reported but is not an error.
TEST(Binary, TheClosingLineSaysWhatHappenedDuringTheRun) {
  const RunResult loaded = RunBinary("--headless --frames=400");
  ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
  const std::vector<std::string> lines = Lines(loaded.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().rfind("ran 400 frames; loaded at frame ", 0), 0u) << loaded.output;

  const RunResult early = RunBinary("--headless --frames 3");
  ASSERT_EQ(early.exitCode, 0) << early.output;
  EXPECT_EQ(Lines(early.output).back(), "ran 3 frames; start-up did not finish") << early.output;
}

TEST(Binary, VersionPrintsTheBuildRecord) {
  const RunResult r = RunBinary("--version");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Finding the text with rfind at position 0 is a prefix test: the version output must begin with
  // the program's name.
  EXPECT_EQ(r.output.rfind("orvane-runner ", 0), 0u) << r.output;
  EXPECT_NE(r.output.find("(commit "), std::string::npos) << r.output;
}

TEST(Binary, AContentFolderInTheWorkingDirectoryDoesNotReplaceTheGamesContent) {
  const std::filesystem::path here = std::filesystem::temp_directory_path() /
                                     ("orvane-binary-cwd-" + std::to_string(::getpid()));
  // The decoy folder is empty, so a run that took its content from there would have no templates
  // to load; "loaded at frame" shows that it did not.
  std::filesystem::create_directories(here / "content");
  const RunResult r = RunBinary("--headless --frames 400", nullptr, here);
  std::filesystem::remove_all(here);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("loaded at frame"), std::string::npos) << r.output;
}

// Command-line errors exit with 2. For a missing content folder any non-zero code will do, but the
// message must name the path. Help counts as success.
TEST(Binary, BadOptionsAndMissingContentFailWithAMessage) {
  const RunResult bad = RunBinary("--frames nope");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("--frames expects a whole number"), std::string::npos) << bad.output;

  const RunResult missing = RunBinary("--headless --frames 1 --content-dir /nonexistent/content");
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.output.find("/nonexistent/content"), std::string::npos) << missing.output;

  const RunResult help = RunBinary("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--trace-events"), std::string::npos);
}

TEST(Binary, WithoutADisplayItRunsHeadlessOrRefusesAWindowAskedFor) {
  // env -u removes the variables for this one command only, so the test behaves alike on a desktop
  // and on a machine without a display. The trailing space separates it from the binary's path.
  const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
  const RunResult plain = RunBinary("--frames 5", nullptr, {}, noDisplay);
  EXPECT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_NE(plain.output.find("No display found"), std::string::npos) << plain.output;
  EXPECT_NE(plain.output.find("ran 5 frames"), std::string::npos) << plain.output;
  // An explicit request for a window must not fall back to headless as the plain run does: it
  // exits with 1 and names the option.
  for (const char* asked : {"--windowed", "--fullscreen"}) {
    const RunResult r = RunBinary(std::string(asked) + " --frames 5", nullptr, {}, noDisplay);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(std::string("No display to open a window on")), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(asked), std::string::npos) << r.output;
  }
}

TEST(Binary, AScreenshotThatCannotBeWrittenIsRefusedBeforeTheRun) {
  const std::string missing = "/orvane-no-such-folder-" + std::to_string(::getpid()) + "/deeper/shot.png";
  // Two separate reasons for refusal: a folder that does not exist, and a file extension other
  // than .png.
  const std::string cases[] = {missing, "/tmp/shot.jpg"};
  for (const std::string& target : cases) {
    const RunResult r = RunBinary("--headless --frames 5 --screenshot " + target);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("The screenshot " + target), std::string::npos) << r.output;
    // The absence of "initialising" shows that the refusal came before start-up, not after the
    // five frames.
    EXPECT_EQ(r.output.find("initialising"), std::string::npos) << "the run started: " << r.output;
  }
  // Checking the path must not create the missing folder as a side effect.
  EXPECT_FALSE(std::filesystem::exists("/orvane-no-such-folder-" + std::to_string(::getpid())));
}

TEST(Binary, ContentMissingAScreenTemplateIsALoadErrorNamingThePath) {
  const std::filesystem::path content = std::filesystem::temp_directory_path() /
                                        ("orvane-binary-content-" + std::to_string(::getpid()));
  // Works on a full copy, so that the one template can be removed without touching the source
  // tree.
  std::filesystem::copy(std::string(ORVANE_SOURCE_DIR) + "/content", content, std::filesystem::copy_options::recursive);
  std::filesystem::remove(content / "Prefabs/UI/Screens/menu.yaml");
  const RunResult r = RunBinary("--headless --frames 60 --content-dir " + content.string());
  // Removed before the checks, so a failed one leaves no copy behind; from here on the path is
  // used only as text.
  std::filesystem::remove_all(content);
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("no Menu screen"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find((content / "Prefabs/UI/Screens/menu").string() + ".yaml"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("ran 60 frames"), std::string::npos) << "the run went on: " << r.output;
}

TEST(Binary, HeadlessScreenshotWritesThePngOfTheLastFrame) {
  const std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                     ("orvane-binary-shot-" + std::to_string(::getpid()) + ".png");
  const RunResult r = RunBinary("--headless --frames 5 --size 90x160 --safe-area 10,0,5,0 --screenshot " + shot.string());
  // Skips only when the output says that the context cannot be made here; another failure still
  // fails the test below.
  if (r.exitCode != 0 && r.output.find("cannot be made here") != std::string::npos) {
    GTEST_SKIP() << "No off-screen OpenGL context here: " << r.output;
  }
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("ran 5 frames"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("screenshot written to " + shot.string()), std::string::npos) << r.output;
  // The PNG header names its size: 90 x 160.
  std::FILE* f = std::fopen(shot.string().c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // 24 bytes reach just past the height: width is in bytes 16 to 19 and height in 20 to 23,
  // highest byte first, so 90 is stored as 0, 0, 0, 90.
  unsigned char header[24] = {};
  EXPECT_EQ(std::fread(header, 1, sizeof header, f), sizeof header);
  std::fclose(f);
  EXPECT_EQ(header[1], 'P');
  EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 90);
  EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 160);
  std::filesystem::remove(shot);
}
