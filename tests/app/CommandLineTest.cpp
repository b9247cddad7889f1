/*
 * Checks the command-line parser in isolation, without starting the game. Accepted argument lists
 * are compared field by field with the returned options; refused ones must throw
 * std::invalid_argument with a message that names the problem. The tables of refused input pair
 * arguments with a piece of the expected message, so wording around that piece may change. The
 * last test feeds parsed options to FrameBudget, which settles how many frames a run gets.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "app/CommandLine.h"

using app::ParseCommandLine;

TEST(CommandLine, ParsesEveryOption) {
  const app::Options o = ParseCommandLine({"--headless", "--frames", "120", "--trace-events", "--seed", "7",
                                           "--data-dir", "/tmp/d", "--content-dir", "/tmp/c"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_TRUE(o.traceEvents);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.contentDir, "/tmp/c");
}

// Covers a missing value, text, a negative number, trailing characters after digits, a number too
// large for the seed, an empty path and an unknown option. In each case the message must contain
// the option as typed.
TEST(CommandLine, RejectsBadInputNamingTheOption) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "12x"},
      {"--seed", "99999999999"}, {"--data-dir", ""}, {"--wat"},
  };
  for (const auto& args : bad) {
    try {
      ParseCommandLine(args);
      // Reached only when nothing was thrown. An exception of another type passes the catch and
      // fails the test as well.
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(args[0]), std::string::npos) << e.what();
    }
  }
}

TEST(CommandLine, ParsesTheWindowAndScreenshotOptions) {
  const app::Options o = ParseCommandLine({"--size", "720x1280", "--fullscreen", "--screenshot",
                                           "/tmp/shot.png", "--safe-area", "88,0,34,0"});
  EXPECT_FALSE(o.windowed);
  EXPECT_TRUE(o.fullscreen);
  // Parsed separately, because --windowed and --fullscreen exclude each other.
  EXPECT_TRUE(ParseCommandLine({"--windowed", "--size", "720x1280"}).windowed);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.height, 1280);
  EXPECT_EQ(o.screenshot, "/tmp/shot.png");
  EXPECT_EQ(o.safeArea, (std::array<int, 4>{88, 0, 34, 0}));
  EXPECT_EQ(ParseCommandLine({"--headless", "--screenshot", "a.png", "--frames", "5"}).screenshot, "a.png");
  const app::Options services = ParseCommandLine({"--consent", "decline", "--ad-seconds", "2", "--answers", "a.txt"});
  EXPECT_EQ(services.consent, "decline");
  EXPECT_EQ(services.advertSeconds, 2.0);
  EXPECT_EQ(services.answers, "a.txt");
}

// "0x100" is read as width 0 and height 100, not as a hexadecimal number, so it fails on the
// range; "axb" splits at the x and fails on the number. The exclusive pairs appear in differing
// orders, yet the message names the options in a fixed order.
TEST(CommandLine, RejectsBadWindowOptionsNamingTheOption) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--size", "720"}, "--size expects WIDTHxHEIGHT"},
      {{"--size", "0x100"}, "--size needs a width and height between 1 and 16384"},
      {{"--size", "axb"}, "--size expects a whole number"},
      {{"--safe-area", "1,2,3"}, "--safe-area expects four numbers"},
      {{"--safe-area", "1,2,3,4,5"}, "--safe-area expects four numbers"},
      {{"--safe-area", "1,-2,3,4"}, "--safe-area"},
      {{"--screenshot", ""}, "--screenshot cannot be empty"},
      {{"--consent", "maybe"}, "--consent expects accept, decline or ask"},
      {{"--ad-seconds", "0"}, "--ad-seconds needs a number of seconds between 1 and 600"},
      {{"--answers", ""}, "--answers cannot be empty"},
      {{"--headless", "--windowed"}, "--headless cannot be combined with --windowed"},
      {{"--fullscreen", "--headless"}, "--headless cannot be combined with --fullscreen"},
      {{"--fullscreen", "--windowed"}, "--fullscreen cannot be combined with --windowed"},
  };
  for (const auto& [args, message] : bad) {
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << "accepted " << args[0] << " " << (args.size() > 1 ? args[1] : "");
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// Replay implies headless, and for that reason it refuses --windowed. It also refuses --autoplay
// and --record, while those two are accepted together.
TEST(CommandLine, PlayingByItselfRecordingAndReplaying) {
  const app::Options o = ParseCommandLine({"--autoplay", "--levels", "5", "--record", "/tmp/run.rec", "--heap-report"});
  EXPECT_TRUE(o.autoplay);
  EXPECT_TRUE(o.heapReport);
  EXPECT_EQ(o.levels, 5);
  EXPECT_EQ(o.record, "/tmp/run.rec");
  const app::Options replay = ParseCommandLine({"--replay", "/tmp/run.rec"});
  EXPECT_EQ(replay.replay, "/tmp/run.rec");
  EXPECT_TRUE(replay.headless) << "a replay runs headless";

  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--levels", "0"}, "--levels needs at least 1 level"},
      {{"--heap-report=yes"}, "--heap-report takes no value"},
      {{"--levels", "many"}, "--levels expects a whole number"},
      {{"--record", ""}, "--record cannot be empty"},
      {{"--replay"}, "--replay needs a value"},
      {{"--replay", "a.rec", "--autoplay"}, "--replay cannot be combined with --autoplay"},
      {{"--replay", "a.rec", "--record", "b.rec"}, "--replay cannot be combined with --record"},
      {{"--windowed", "--replay", "a.rec"}, "--replay cannot be combined with --windowed"},
  };
  for (const auto& [args, message] : bad) {
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << "accepted " << message;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// The seed is the largest 32-bit unsigned value, so this also shows that parsing does not pass
// through a signed 32-bit number.
TEST(CommandLine, AcceptsValuesAfterAnEqualsSign) {
  const app::Options o = ParseCommandLine({"--frames=120", "--size=720x1280", "--seed=4294967295",
                                           "--data-dir=/tmp/a=b", "--safe-area=1,2,3,4", "--headless"});
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.width, 720);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.dataDir, "/tmp/a=b");  // only the first "=" splits
  EXPECT_EQ(o.safeArea, (std::array<int, 4>{1, 2, 3, 4}));
  EXPECT_TRUE(o.headless);
}

// 4294967296 is one above the largest seed. "--frames=" counts as given with an empty value, so
// the complaint is about the number rather than a missing value. An unknown option is quoted
// whole, including its "=1".
TEST(CommandLine, RejectsMisusedValuesWithAMessage) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--version=2"}, "--version takes no value"},
      {{"--frames="}, "--frames expects a whole number"},
      {{"--wat=1"}, "unknown option \"--wat=1\""},
      {{"--seed", "4294967296"}, "--seed expects a whole number from 0 to 4294967295"},
      {{"--seed", "-1"}, "--seed expects a whole number"},
      {{"--frames", "-1"}, "--frames cannot be negative"},
  };
  for (const auto& [args, message] : bad) {
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

// An explicit --frames wins, even when it is 0, so the parser must tell a given 0 from an absent
// option. Without it, a headless run gets a budget from --levels, three levels giving three times
// the per-level limit, or else the headless default. A run with a window gets 0, which means no
// limit, even with --levels.
TEST(CommandLine, FramesZeroRunsUntilQuitAndTheDefaultDependsOnTheHost) {
  const std::vector<std::pair<std::vector<std::string>, std::int64_t>> cases = {
      {{"--headless"}, app::kDefaultHeadlessFrames},
      {{}, 0},
      {{"--headless", "--frames", "0"}, 0},
      {{"--frames", "0"}, 0},
      {{"--headless", "--frames", "5"}, 5},
      {{"--frames", "5"}, 5},
      {{"--headless", "--levels", "3"}, 3 * app::kFramesPerLevelAtMost},
      {{"--headless", "--levels", "3", "--frames", "50"}, 50},
      {{"--levels", "3"}, 0},
  };
  for (const auto& [args, budget] : cases) {
    // The label checks for an empty list first, because back() on the case without arguments would
    // be undefined.
    EXPECT_EQ(app::FrameBudget(ParseCommandLine(args)), budget) << (args.empty() ? "(none)" : args.back());
  }
}
