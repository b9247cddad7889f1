// Clips: curves between keys, wrap modes, descriptions and their errors, and the binding that
// blends clips onto objects (weights, rest values, paths found below the root).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/AnimationBinding.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceError.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The name serves for both the clip and its path, so the default gives "Animations/clip.yaml", the
// file the error test looks for.
AnimationClip Clip(const std::string& yaml, const std::string& name = "clip") { return ParseClip(yaml, "Animations/" + name + ".yaml", name); }

TEST(AnimationCurve, ValuesBetweenKeysFollowTheInterpolation) {
  struct Case {
    const char* interpolation;
    float at;
    float expected;
  };
  // The keys put x at 0, 2 and 1 at times 0, 0.5 and 1, and times outside them hold the nearest
  // key's value. Smooth follows 3u² - 2u³ between two keys: at 0.125, u is 0.25, the factor
  // 0.15625 and x 0.3125. Step keeps the earlier value until the next key's time is reached, so
  // 0.4 gives 0 and exactly 0.5 gives 2.
  for (const Case& c : {Case{"linear", 0.25f, 1.0f}, Case{"linear", 1.5f, 1.0f}, Case{"linear", -1.0f, 0.0f},
                        Case{"smooth", 0.125f, 0.3125f}, Case{"smooth", 0.75f, 1.5f}, Case{"step", 0.4f, 0.0f},
                        Case{"step", 0.5f, 2.0f}}) {
    const AnimationClip clip = Clip(std::string("curves:\n  - {property: localPosition, interpolation: ") + c.interpolation +
                                    ", keys: [[0, [0, 0, 0]], [0.5, [2, 0, 0]], [1, [1, 0, 0]]]}\n");
    EXPECT_NEAR(clip.curves()[0].Evaluate(c.at).x, c.expected, 1e-5f) << c.interpolation << " at " << c.at;
  }
}

TEST(AnimationCurve, RotationsTurnTheShorterWayBetweenKeys) {
  // From 170 to -170 degrees is 20 degrees by way of 180 but 340 by way of 0. Half way must
  // therefore face 180; interpolating the angles as plain numbers would give 0.
  const AnimationClip clip = Clip("curves:\n  - {property: localRotation, keys: [[0, [0, 170, 0]], [1, [0, -170, 0]]]}\n");
  const Vector4 v = clip.curves()[0].Evaluate(0.5f);
  // A rotation curve evaluates to the quaternion's components packed in a Vector4 in the order x,
  // y, z, w.
  const Quaternion half(v.x, v.y, v.z, v.w);
  EXPECT_LT(Quaternion::Angle(half, Quaternion::Euler(0, 180, 0)), 0.5f);
}

TEST(AnimationClip, WrapModesMapPlayingTimeIntoTheClip) {
  struct Case {
    const char* wrap;
    float played, expected;
  };
  // For a clip of 2 s: once and clampforever stop at 2; loop takes the remainder, so exactly 4
  // lands on 0 and not on the end; pingpong repeats every 4 s, so 2.5 is half a second into the
  // way back, at 1.5, and 4.5 is 0.5 into the next way forward.
  for (const Case& c : {Case{"once", 2.5f, 2.0f}, Case{"loop", 2.5f, 0.5f}, Case{"loop", 4.0f, 0.0f},
                        Case{"pingpong", 2.5f, 1.5f}, Case{"pingpong", 4.5f, 0.5f}, Case{"clampforever", 9.0f, 2.0f}}) {
    // The single key is at 0, so the two seconds come from the length line.
    const AnimationClip clip = Clip(std::string("length: 2\nwrap: ") + c.wrap + "\ncurves:\n  - {property: localScale, keys: [[0, [1, 1, 1]]]}\n");
    EXPECT_FLOAT_EQ(clip.WrapTime(c.played), c.expected) << c.wrap << " after " << c.played;
  }
}

TEST(AnimationClip, ADescriptionsProblemsNameTheFileLineAndWhat) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {"curves: []\n", "expected \"curves\""},
      {"wrap: forever\ncurves:\n  - {property: localScale, keys: [[0, [1, 1, 1]]]}\n", "clip.yaml:1:7: unknown wrap"},
      {"curves:\n  - {property: size, keys: [[0, 1]]}\n", "unknown property"},
      {"curves:\n  - {property: color, keys: [[0, [1, 1, 1]]]}\n", "needs the renderer property's \"name\""},
      {"curves:\n  - {property: localPosition, keys: [[0, [1, 1]]]}\n", "expected [x, y, z]"},
      {"curves:\n  - {property: localPosition, keys: [[0.5, [0, 0, 0]], [0.2, [0, 0, 0]]]}\n", "key times must rise"},
      {"length: 0.5\ncurves:\n  - {property: float, name: _Glow, keys: [[0, 0], [1, 1]]}\n", "shorter than its last key"},
      {"curves:\n  - {property: float, name: _Glow, keys: [[0, 0]], speed: 2}\n", "unknown key \"speed\""},
  };
  for (const Case& c : cases) {
    try {
      Clip(c.text);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ResourceError& e) {
      EXPECT_THAT(e.what(), HasSubstr("Animations/clip.yaml:")) << c.text;
      EXPECT_THAT(e.what(), HasSubstr(c.expected)) << c.text;
    }
  }
}

// A chain Root, Model, Arm, Hand, so that a binding can start at the model or one level above it.
class Binding : public ::testing::Test {
 protected:
  Binding() {
    root = &world.CreateObject("Root");
    model = &world.CreateObject("Model", &root->transform());
    arm = &world.CreateObject("Arm", &model->transform());
    hand = &world.CreateObject("Hand", &arm->transform());
    // The rest position is not zero, so a share of it left in a blend shows in the result.
    hand->transform().SetLocalPosition({0, -1, 0});
  }
  World world;
  GameObject *root, *model, *arm, *hand;
};

TEST_F(Binding, TwoClipsBlendByWeightAndARestValueCompletesAShortfall) {
  const AnimationClip raise = Clip("curves:\n  - {path: Arm, property: localPosition, keys: [[0, [0, 2, 0]]]}\n"
                                   "  - {path: Arm/Hand, property: localPosition, keys: [[0, [0, 1, 0]]]}\n");
  const AnimationClip swing = Clip("curves:\n  - {path: Arm, property: localPosition, keys: [[0, [4, 0, 0]]]}\n");
  // The position in this array is the index that Add takes as its first argument, followed by the
  // time in the clip and the weight.
  const AnimationClip* clips[] = {&raise, &swing};
  AnimationBinding b;
  b.Bind(model->transform(), clips);
  EXPECT_EQ(b.unboundCurves(), 0u);

  // A blend is one Begin, an Add for each clip that takes part and one Apply, after which the
  // objects hold the result. For the arm that is 0.75 * (0, 2, 0) + 0.25 * (4, 0, 0) = (1, 1.5,
  // 0).
  b.Begin();
  b.Add(0, 0.0f, 0.75f);
  b.Add(1, 0.0f, 0.25f);
  b.Apply();
  EXPECT_EQ(arm->transform().localPosition(), (Vector3{1.0f, 1.5f, 0.0f}));
  // Only the first clip moves the hand: a quarter of its rest position remains.
  EXPECT_EQ(hand->transform().localPosition(), (Vector3{0.0f, 0.5f, 0.0f}));
}

TEST_F(Binding, RotationsBlendAlongTheShorterArc) {
  const AnimationClip a = Clip("curves:\n  - {path: Arm, property: localRotation, keys: [[0, [0, 80, 0]]]}\n");
  const AnimationClip b2 = Clip("curves:\n  - {path: Arm, property: localRotation, keys: [[0, [0, -80, 0]]]}\n");
  const AnimationClip* clips[] = {&a, &b2};
  AnimationBinding b;
  b.Bind(model->transform(), clips);
  b.Begin();
  b.Add(0, 0.0f, 0.5f);
  b.Add(1, 0.0f, 0.5f);
  b.Apply();
  // Equal parts of 80 and -80 degrees meet at 0; going the longer way round they would meet at
  // 180.
  EXPECT_LT(Quaternion::Angle(arm->transform().localRotation(), Quaternion::Identity()), 0.5f);
}

TEST_F(Binding, APathStartingBelowTheRootIsFoundDeeperAndAMissingOneStaysUnbound) {
  // The clip's paths start at the model; the binding's root is above it.
  const AnimationClip clip = Clip("curves:\n  - {path: Model/Arm/Hand, property: localScale, keys: [[0, [2, 2, 2]]]}\n"
                                  "  - {path: Arm/Hand, property: localPosition, keys: [[0, [0, 3, 0]]]}\n"
                                  "  - {path: Arm/Foot, property: localPosition, keys: [[0, [0, 3, 0]]]}\n");
  const AnimationClip* clips[] = {&clip};
  AnimationBinding b;
  b.Bind(root->transform(), clips);
  // Model/Arm/Hand is found straight from the root. Arm/Hand is not, as Arm is no child of the
  // root, and is found below the model. Arm/Foot matches nothing at any depth; it is counted, and
  // the other two curves still apply.
  EXPECT_EQ(b.unboundCurves(), 1u);
  b.Begin();
  b.Add(0, 0.0f, 1.0f);
  b.Apply();
  EXPECT_EQ(hand->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(hand->transform().localPosition(), (Vector3{0, 3, 0}));
}

}  // namespace
}  // namespace engine
