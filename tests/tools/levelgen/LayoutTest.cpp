// The level layouts: broken files name their file and line; the checks catch what makes a level
// unplayable; every shipped layout passes them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tools/levelgen/Check.h"
#include "tools/levelgen/Expand.h"
#include "tools/levelgen/Layout.h"
#include "tools/levelgen/Track.h"

namespace levels {
namespace {

struct Broken {
  const char* text;
  int line;
  const char* says;
};

// Parse errors and check faults alike: "file:line: problem".
TEST(LayoutTest, AFaultNamesTheFileAndLine) {
  const Broken cases[] = {
      {"straight 30\nbend 40 20\n", 2, "unknown keyword \"bend\""},
      {"straight 30\nrow 5 0 x=1 count=3\n", 2, "no setting \"count\""},
      {"straight thirty\n", 1, "expected a number"},
      {"curve 90\n", 1, "takes 2 numbers"},
      {"curve 90 4\n", 1, "radius"},
      {"colours 2\nstraight 30\nrow 4 2\n", 3, "colour 2 is not in play"},
      {"# nothing but a comment\n", 1, "no track pieces"},
      {"straight 30\nrow 5 0 x=3.5\n", 2, "from the centre line"},
      {"straight 30\nblock 50\n", 2, "off the track"},
      {"straight 30\nblock 10 x=-2 w=4\nblock 10 x=2 w=4\n", 2, "road is closed"},
      {"straight 30\nlose 15 w=8\n", 2, "springboard"},
      {"straight 30\nspinner 15 x=0 len=6\n", 2, "its sweep must leave a lane"},  // the runner cannot wait
      {"straight 30\nspinner 15 x=-1.5 len=4\nspinner 15 x=2 len=3\n", 2, "road is closed"},  // side by side
      {"straight 30\nblock 10 x=0 w=2\nrow 10 0 x=0\n", 3, "overlaps"},
      {"straight 30\nslope 30 4\ngate 45 0\n", 3, "on a slope"},
      {"straight 40\ncurve 180 12\nstraight 10\ncurve 180 12\nstraight 40\n", 4, "runs over"},
  };
  for (const Broken& c : cases) {
    try {
      CheckLayout(ParseLayout(c.text, "levels/broken.layout", "broken"));
      ADD_FAILURE() << "accepted:\n" << c.text;
    } catch (const LayoutError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("levels/broken.layout:" + std::to_string(c.line) + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
}

TEST(LayoutTest, APassableLaneOrASpringboardKeepsTheRoadOpen) {
  const char* good[] = {
      "straight 30\nblock 10 x=-2 w=3\nblock 10 x=2.5 w=3\n",  // a gap in the middle
      "straight 40\nspring 10\nlose 18 w=8 len=6\n",           // jumped over
      "straight 30\nspinner 15 x=1 len=6\n",                     // a lane beside its sweep
      "straight 40\nspinner 10 x=-1.5 len=4\nspinner 21 x=2 len=3\n",  // one after the other
  };
  for (const char* text : good) EXPECT_NO_THROW(CheckLayout(ParseLayout(text, "good.layout", "good"))) << text;
}

TEST(LayoutTest, PiecesJoinWithoutAKink) {
  const Layout layout = ParseLayout("straight 20\ncurve 90 20\ncurve -45 30\nslope 20 3\n", "join.layout", "join");
  const Track track = BuildTrack(layout);
  ASSERT_EQ(track.points.size() % 3, 1u);
  // At every inner anchor the incoming and outgoing controls are in line with it.
  for (std::size_t a = 3; a + 1 < track.points.size(); a += 3) {
    const engine::Vector3 in = (track.points[a] - track.points[a - 1]).Normalized();
    const engine::Vector3 out = (track.points[a + 1] - track.points[a]).Normalized();
    EXPECT_GT(engine::Vector3::Dot(in, out), 0.9999f) << "anchor " << a;
  }
  // A quarter circle of radius 20 is 31.4 m long; the curve's end is 20 m right, 20 m on.
  EXPECT_NEAR(track.points[6].x, 20.0f, 1e-3f);
  EXPECT_NEAR(track.points[6].z, 40.0f, 1e-3f);
  EXPECT_NEAR(track.end().y, 3.0f, 1e-4f);
}

TEST(LayoutTest, EveryShippedLayoutPassesAndExpands) {
  const auto files = ListLayouts(ORVANE_LAYOUTS_DIR);
  EXPECT_GE(files.size(), 20u);
  for (const std::string& file : files) {
    const Layout layout = LoadLayout(file);
    EXPECT_NO_THROW(CheckLayout(layout)) << file;
    const std::string yaml = ExpandLayout(layout);
    EXPECT_NE(yaml.find("Orvane.Application.Entities.LevelBlock"), std::string::npos) << file;
  }
}

}  // namespace
}  // namespace levels
