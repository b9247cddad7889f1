#include <gtest/gtest.h>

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

TEST(CommandLine, RejectsBadInputNamingTheOption) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--frames", "12x"},
      {"--seed", "99999999999"}, {"--data-dir", ""}, {"--wat"},
  };
  for (const auto& args : bad) {
    try {
      ParseCommandLine(args);
      ADD_FAILURE() << "accepted " << args[0];
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(args[0]), std::string::npos) << e.what();
    }
  }
}
