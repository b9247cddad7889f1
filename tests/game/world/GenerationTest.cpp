// Level generation: the level list wraps onto the level numbers, and a reset builds the blocks,
// places them at the level block's pivots and stitches one track through their pieces.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/bezier/PathComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/ResourceError.h"
#include "framework/kernel/Events.h"
#include "framework/resources/SettingsManager.h"
#include "game/flow/LevelsManager.h"
#include "game/settings/Levels.h"
#include "game/world/Blocks.h"
#include "game/world/GenerationManager.h"
#include "game/world/PathBuilder.h"
#include "game/world/TrackRoad.h"
#include "game/world/Triggers.h"
#include "game/settings/CharacterSettings.h"
#include "engine/core/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "tests/game/world/WorldFixture.h"

namespace worldtest {
namespace {

using engine::Vector3;
using Orvane::Application::Managers::ElementsManager;
using Orvane::Application::Managers::GenerationManager;
using Orvane::Application::Managers::LevelsManager;

// Level numbers start at 1 and list indices at 0, so the result is (level - 1) modulo the count:
// level 7 of 5 entries gives 6 mod 5 = 1.
TEST(RepeatedLevelIndex, LevelNumbersWrapOntoTheList) {
  const int expected[] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1};
  for (int level = 1; level <= 12; ++level)
    EXPECT_EQ(GenerationManager::GetRepeatedLevelIndex(level, 5), expected[level - 1]) << "level " << level;
  // Here level - 1 is -1, for which C++'s % gives -1, not a valid index; the result has to be
  // wrapped up to 4.
  EXPECT_EQ(GenerationManager::GetRepeatedLevelIndex(0, 5), 4);   // level 0 plays the last entry
  EXPECT_EQ(GenerationManager::GetRepeatedLevelIndex(1, 1), 0);
  // 1000000 is a multiple of 20, so a very high level number lands exactly on the first entry.
  EXPECT_EQ(GenerationManager::GetRepeatedLevelIndex(1000001, 20), 0);
}

// Compares each axis on its own, so a failure shows which one is off. The tolerance of a
// thousandth absorbs the rounding of the transforms.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class GenerationTest : public WorldFixture {
 protected:
  // Blocks whose pieces the test chooses; the level block's own lines go after its root.
  void Level(const std::string& startPiece, const std::string& levelLines, const std::string& finishPiece) {
    // Has to come first, so that the files written below go into the test's own content.
    UseOwnContent();
    // The list has one entry, so whatever the level number, this level is the one built.
    Write("Settings/settings.levels.yaml",
          "class: Orvane.Application.Settings.Levels\n"
          "datas:\n  - {level: T/level, start: T/start, finish: T/finish}\n");
    Write("Prefabs/Generation/MainPath.yaml",
          "name: MainPath\ncomponents:\n  - PathComponent: {}\n  - Orvane.Application.Entities.PathBuilder: {}\n");
    // The piece text is appended after the components list and therefore has to start with a
    // top-level key such as "children:". An empty string gives a block that adds nothing to the
    // track.
    Write("Prefabs/T/start.yaml", "name: start\ncomponents:\n  - Orvane.Application.Entities.StartBlock: {}\n" + startPiece);
    Write("Prefabs/T/finish.yaml", "name: finish\ncomponents:\n  - Orvane.Application.Entities.FinishBlock: {}\n" + finishPiece);
    // Unlike the other two, the level block gets no component here, so levelLines has to supply
    // its LevelBlock; kPivots does that.
    Write("Prefabs/T/level.yaml", "name: level\n" + levelLines);
  }
  static std::string Piece(const std::string& points) {
    // The text opens the "children:" key itself, so it cannot be joined with other text that does
    // the same. Level blocks, which also need their pivots as children, write their track out by
    // hand.
    return "children:\n  - name: Track\n    components:\n      - PathComponent: {points: " + points + "}\n";
  }
  // Refers to the path of the latest build, so call it again after another reset instead of
  // keeping the reference.
  static const engine::BezierPath& Track() { return GenerationManager::GetCurrentPath()->GetPath()->path(); }
  void Build() {
    // The managers are set up before the reset is raised. The level is generated within that call,
    // so Track() can be read as soon as Build returns.
    ElementsManager::EnsureInitialized();
    GenerationManager::EnsureInitialized();
    LevelsManager::EnsureInitialized();
    Orvane::Events::RequestReset();
  }
};

// The pivots are given by name, so a level that uses this text also has to declare children called
// StartPivot and FinishPivot.
constexpr const char* kPivots =
    "components:\n"
    "  - Orvane.Application.Entities.LevelBlock: {startBlockPivot: StartPivot, finishBlockPivot: FinishPivot}\n";

// With no pieces in the start and finish blocks there is nothing to connect, so the track is the
// level's own four points. They are moved by the Track object's position: (0, 1, 3) plus (1, 0, 2)
// gives (1, 1, 5).
TEST_F(GenerationTest, OneFourPointPieceIsTheWholeTrack) {
  Level("", std::string(kPivots) +
                "children:\n  - {name: StartPivot}\n  - {name: FinishPivot}\n"
                "  - name: Track\n    position: [1, 0, 2]\n    components:\n"
                "      - PathComponent: {points: [[0, 0, 0], [0, 0, 1], [0, 1, 2], [0, 1, 3]]}\n",
        "");
  Build();
  ASSERT_EQ(Track().NumPoints(), 4);
  const Vector3 expected[] = {{1, 0, 2}, {1, 0, 3}, {1, 1, 4}, {1, 1, 5}};
  for (int i = 0; i < 4; ++i) ExpectNear(Track().GetPoint(i), expected[i], "point");
}

TEST_F(GenerationTest, PiecesTenApartGetConnectingArmsOfFour) {
  Level(Piece("[[0, 0, -3], [0, 0, -2], [0, 0, -1], [0, 0, 0]]"),
        std::string(kPivots) +
            "children:\n  - {name: StartPivot}\n  - {name: FinishPivot}\n"
            "  - name: Track\n    components:\n"
            "      - PathComponent: {points: [[0, 0, 10], [0, 0, 11], [0, 0, 12], [0, 0, 13]]}\n",
        "");
  Build();
  // A connection shares its end points with the two pieces and adds only its two control points: 4
  // + 2 + 4 = 10.
  ASSERT_EQ(Track().NumPoints(), 10);  // piece, connection, piece
  ExpectNear(Track().GetPoint(3), {0, 0, 0}, "end of the first piece");
  // The gap runs from z = 0 to z = 10, so each arm is 0.4 * 10 = 4 long: one control at 0 + 4 and
  // the other at 10 - 4 = 6.
  ExpectNear(Track().GetPoint(4), {0, 0, 4}, "leaves along its incoming direction, 0.4 of the gap");
  ExpectNear(Track().GetPoint(5), {0, 0, 6}, "enters against the next piece's direction");
  ExpectNear(Track().GetPoint(6), {0, 0, 10}, "start of the second piece");
  // The start block's only child is its Track object, so front() is the piece that was stitched
  // in.
  EXPECT_FALSE(GenerationManager::GetCurrentStartBlock()->gameObject().transform().children().front()->gameObject().activeSelf())
      << "a stitched piece no longer acts on its own";
}

// If the inactive piece were counted, the track would have ten points and begin at (9, 9, 9).
TEST_F(GenerationTest, AnInactivePieceIsSkipped) {
  Level("", std::string(kPivots) +
                "children:\n  - {name: StartPivot}\n  - {name: FinishPivot}\n"
                "  - name: Off\n    active: false\n    components:\n"
                "      - PathComponent: {points: [[9, 9, 9], [9, 9, 10], [9, 9, 11], [9, 9, 12]]}\n"
                "  - name: On\n    components:\n"
                "      - PathComponent: {points: [[0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 0, 3]]}\n",
        "");
  Build();
  ASSERT_EQ(Track().NumPoints(), 4);
  ExpectNear(Track().GetPoint(0), {0, 0, 0}, "only the active piece");
}

// The level block stands at x = 5 and is turned 90 degrees, so a pivot at local z = d lies at
// world x = 5 + d: the start pivot at 5 - 1 = 4 and the finish pivot at 5 + 11 = 16. The finish
// pivot's own 30 degrees add up to a heading of 120.
TEST_F(GenerationTest, TheBlocksFollowTheRotatedLevelBlocksPivots) {
  Level(Piece("[[0, 0, -3], [0, 0, -2], [0, 0, -1], [0, 0, 0]]"),
        std::string(kPivots) +
            "position: [5, 0, 0]\nrotation: [0, 90, 0]\n"
            "children:\n  - {name: StartPivot, position: [0, 0, -1]}\n"
            "  - {name: FinishPivot, position: [0, 0, 11], rotation: [0, 30, 0]}\n"
            "  - name: Track\n    components:\n"
            "      - PathComponent: {points: [[0, 0, 0], [0, 0, 3], [0, 0, 7], [0, 0, 10]]}\n",
        Piece("[[0, 0, 0], [0, 0, 1], [0, 0, 2], [0, 0, 3]]"));
  Build();
  // Turned a quarter right: the block's forward is world +x.
  const engine::Transform& start = GenerationManager::GetCurrentStartBlock()->transform();
  const engine::Transform& finish = GenerationManager::GetCurrentFinishBlock()->transform();
  ExpectNear(start.position(), {4, 0, 0}, "start block at its pivot");
  ExpectNear(start.forward(), {1, 0, 0}, "start block facing along the level");
  ExpectNear(finish.position(), {16, 0, 0}, "finish block at its pivot");
  EXPECT_NEAR(finish.eulerAngles().y, 120.0f, 1e-2f);
  // The track runs start -> level -> finish through world space: 3 pieces and 2 connections.
  ASSERT_EQ(Track().NumPoints(), 16);
  // The start piece begins 3 behind its block, and the block stands at x = 4, which gives 1.
  ExpectNear(Track().GetPoint(0), {1, 0, 0}, "the start piece's first point");
  ExpectNear(Track().GetPoint(6), {5, 0, 0}, "the level piece's first point");
  ExpectNear(Track().GetPoint(12), {16, 0, 0}, "the finish piece's first point");
}

TEST_F(GenerationTest, AnEmptyLevelListIsRefusedNamingTheAsset) {
  UseOwnContent();
  Write("Settings/settings.levels.yaml", "class: Orvane.Application.Settings.Levels\ndatas: []\n");
  try {
    // The check runs when the settings are first asked for, so no level has to be built to see the
    // error.
    Orvane::Managers::SettingsManager::GetSettings<Orvane::Application::Settings::Levels>();
    FAIL() << "an empty level list was accepted";
  } catch (const engine::ResourceError& e) {
    // The ":2" is the line of the "datas" key in the text written above, so adding a line before
    // it means changing this number.
    EXPECT_NE(std::string(e.what()).find("settings.levels.yaml:2"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("at least one level"), std::string::npos) << e.what();
  }
}

// Every shipped level, built by the real reset in turn: one continuous, smooth track from the
// start block through the level to the finish block, with road under all of it.
TEST_F(GenerationTest, EveryShippedLevelHasOneContinuousTrackWithRoad) {
  UseShippedContent();
  ElementsManager::EnsureInitialized();
  GenerationManager::EnsureInitialized();
  LevelsManager::EnsureInitialized();
  const int count = static_cast<int>(GenerationManager::GetLevels().datas.size());
  // Guards against a shortened or wrongly read list, with which the loop would pass after checking
  // very little.
  ASSERT_GE(count, 20);
  for (int level = 1; level <= count; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // Level numbers start at 1, so the loop runs up to and including count to reach the last
    // entry.
    LevelsManager::SetCurrentLevelIndex(level);
    Orvane::Events::RequestReset();
    Run();  // the previous level's objects go
    engine::PathComponent& main = *GenerationManager::GetCurrentPath()->GetPath();
    const engine::BezierPath& track = main.path();
    ASSERT_GE(track.NumSegments(), 3);
    // Start at the start block's first point, end at the finish block's last.
    const engine::Transform& start = GenerationManager::GetCurrentStartBlock()->transform();
    const engine::Transform& finish = GenerationManager::GetCurrentFinishBlock()->transform();
    // The -12 here and the 30 for the finish are local positions along z in the shipped start and
    // finish templates. Moving the ends of their pieces means changing these numbers too.
    ExpectNear(track.GetPoint(0), start.localToWorldMatrix().MultiplyPoint3x4({0, 0, -12}), "track start");
    ExpectNear(track.GetPoint(track.NumPoints() - 1), finish.localToWorldMatrix().MultiplyPoint3x4({0, 0, 30}),
               "track end");
    // Smooth at every anchor: the controls either side are in line with it.
    for (int a = 3; a + 1 < track.NumPoints(); a += 3) {
      const Vector3 in = (track.GetPoint(a) - track.GetPoint(a - 1)).Normalized();
      const Vector3 out = (track.GetPoint(a + 1) - track.GetPoint(a)).Normalized();
      // A dot product of 0.999 between unit vectors allows a bend of about 2.5 degrees.
      EXPECT_GT(Vector3::Dot(in, out), 0.999f) << "kink at point " << a;
    }
    // Continuous: no jump between samples half a metre apart along the followed path.
    const engine::VertexPath& followed = main.vertexPath();
    Vector3 previous = followed.GetPointAtDistance(0, engine::EndOfPathInstruction::Stop);
    // The step is measured along the path and the straight distance between two samples cannot be
    // longer, so 0.5 is the most a continuous path can give. The extra centimetre in the check
    // below allows for rounding.
    for (float d = 0.5f; d <= followed.length(); d += 0.5f) {
      const Vector3 p = followed.GetPointAtDistance(d, engine::EndOfPathInstruction::Stop);
      ASSERT_LT(Vector3::Distance(previous, p), 0.51f) << "at " << d << " m";
      previous = p;
    }
    // Every colour trigger's type has a colour in the runner's tuning asset.
    const auto& colours = Orvane::Managers::SettingsManager::GetSettings<Orvane::Application::Settings::CharacterSettings>();
    std::vector<Orvane::Application::Entities::BaseColorTrigger*> triggers;
    // The true includes inactive triggers, which would otherwise escape the check.
    GenerationManager::GetCurrentLevelBlock()->gameObject().GetComponentsInChildren(triggers, true);
    // GetCollectableColor throws for a type without a colour, so a level using a missing type
    // fails here instead of during play.
    for (const auto* trigger : triggers) EXPECT_NO_THROW(colours.GetCollectableColor(trigger->GetItemType()));
    // Road under the whole track, solid on the ground layer.
    const auto& chunks = GenerationManager::GetCurrentPath()->gameObject().GetComponent<Orvane::Application::Entities::TrackRoad>()->chunks();
    // Without this the loop below would pass on a track that has no road at all.
    ASSERT_FALSE(chunks.empty());
    for (const engine::GameObject* chunk : chunks) {
      EXPECT_EQ(chunk->layer(), engine::Layers::NameToLayer("Ground"));
      ASSERT_NE(chunk->GetComponent<engine::MeshCollider>(), nullptr);
      // A collider can exist without any triangles, and the runner would then fall through it.
      EXPECT_GT(chunk->GetComponent<engine::MeshCollider>()->triangleCount(), 0u);
    }
  }
}

}  // namespace
}  // namespace worldtest
