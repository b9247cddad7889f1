// The Animator over a scripted run of parameters: which state plays, how far a cross-fade has
// gone and how the clips are weighted (each clip puts the bone at its own x, so the bone's x is
// the weighted sum); restarting on enable; parameter and controller errors.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ResourceError.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// The single key at time 0 holds x constant for the whole clip, so the bone's position depends on
// the clip's weight and not on its time. The length has to be written out, since a last key at 0
// gives none.
AnimationClip At(const std::string& name, float x, float length = 1.0f) {
  return ParseClip("length: " + std::to_string(length) + "\ncurves:\n  - {path: Bone, property: localPosition, keys: [[0, [" +
                       std::to_string(x) + ", 0, 0]]]}\n",
                   "Animations/" + name + ".yaml", name);
}

// The thresholds of Run's blend are listed out of order (0.5, 0, 1) on purpose: the weights must
// follow their values, not their position in the list. "!Grounded" is quoted because YAML would
// read a leading ! as a tag. Land does not loop and leaves through exitTime 1, at its end, with no
// condition.
const char* kController = R"(
parameters:
  Speed: {float: 0}
  Grounded: {bool: true}
  Started: {bool: false}
  Won: {bool: false}
states:
  - {name: Idle, clip: idle, loop: true}
  - name: Run
    loop: true
    blend: {parameter: Speed, clips: [{clip: walk, threshold: 0.5}, {clip: idle, threshold: 0}, {clip: run, threshold: 1}]}
  - {name: Air, clip: air, loop: true}
  - {name: Land, clip: land}
  - {name: Win, clip: win, loop: true}
transitions:
  - {from: Idle, to: Run, when: [Started], duration: 0.2}
  - {from: Run, to: Air, when: ["!Grounded"], duration: 0}
  - {from: Air, to: Land, when: [Grounded], duration: 0.1}
  - {from: Land, to: Run, exitTime: 1, duration: 0.2}
  - {from: any, to: Win, when: [Won, "Speed < 0.05"], duration: 0.25}
)";

// The controller holds clips found through the lookup, and the animator is given the controller's
// address. The clips and the controller are declared before the world, so the world and its
// animator are destroyed first.
class AnimatorRun : public ::testing::Test {
 protected:
  AnimatorRun() {
    // The clips are keyed by their own names, and the map has to be filled before the parse, which
    // looks each name up.
    for (auto* c : {&idle, &walk, &run, &air, &land, &win}) clips[c->name()] = c;
    controller = ParseAnimatorController(kController, "Animators/test.yaml", "test", [this](std::string_view n) -> const AnimationClip* {
      const auto it = clips.find(std::string(n));
      return it == clips.end() ? nullptr : it->second;
    });
    GameObject& rig = world.CreateObject("Rig");
    // Bone sits directly below the object that carries the Animator, matching the path "Bone" in
    // the clips, and exists before the controller is set.
    bone = &world.CreateObject("Bone", &rig.transform()).transform();
    animator = &rig.AddComponent<Animator>();
    animator->SetController(&controller);
  }
  float X() const { return bone->localPosition().x; }

  // The x values are spread out so that the mixtures in the table can be told apart: 1.5 is walk
  // and run in equal parts, 10 is air alone, 20 is land alone.
  AnimationClip idle = At("idle", 0), walk = At("walk", 1), run = At("run", 2), air = At("air", 10), land = At("land", 20, 0.5f), win = At("win", 40);
  std::map<std::string, const AnimationClip*> clips;
  AnimatorController controller;
  World world;
  Transform* bone = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorRun, StatesCrossFadesAndBlendWeightsFollowTheParameters) {
  // One row is one Evaluate of 0.1 s: the parameters set before it and what must hold after it.
  struct Step {
    const char* what;
    float speed;
    bool grounded, started, won;
    const char* state;
    const char* next;  // "" for none
    float progress, x;
  };
  // A fade reports progress 0 in the step that starts it and moves on from the next. Idle to Run
  // takes 0.2 s, so its steps read 0, then 0.1 / 0.2 = 0.5, and the third ends the fade with Run
  // as the current state. Half way, Speed 0.75 lies midway between walk at 0.5 and run at 1, which
  // gives 1.5, and half of that over idle's 0 gives 0.75. The fade to Air has duration 0, so the
  // state changes within one step.
  const Step steps[] = {
      {"standing", 0.0f, true, false, false, "Idle", "", 0.0f, 0.0f},
      {"the level starts: the fade begins", 0.75f, true, true, false, "Idle", "Run", 0.0f, 0.0f},
      {"half way", 0.75f, true, true, false, "Idle", "Run", 0.5f, 0.5f * 0.0f + 0.5f * (0.5f * 1 + 0.5f * 2)},
      {"running, between walk and run", 0.75f, true, true, false, "Run", "", 0.0f, 1.5f},
      {"slowed after a hit, between idle and walk", 0.25f, true, true, false, "Run", "", 0.0f, 0.5f},
      {"clamped above the last threshold", 3.0f, true, true, false, "Run", "", 0.0f, 2.0f},
      {"thrown up: no fade", 1.0f, false, true, false, "Air", "", 0.0f, 10.0f},
      {"touching down", 1.0f, true, true, false, "Air", "Land", 0.0f, 10.0f},
      {"landed", 1.0f, true, true, false, "Land", "", 0.0f, 20.0f},
  };
  // The steps build on each other: the animator keeps its state from row to row, so a row cannot
  // be moved or tested alone.
  for (const Step& s : steps) {
    animator->SetFloat("Speed", s.speed);
    animator->SetBool("Grounded", s.grounded);
    animator->SetBool("Started", s.started);
    animator->SetBool("Won", s.won);
    animator->Evaluate(0.1f);
    EXPECT_EQ(animator->currentStateName(), s.state) << s.what;
    // nextState() is an index into controller.states and is negative when no fade is running, so
    // the sign is tested before it is used.
    const std::string next = animator->nextState() < 0 ? "" : controller.states[static_cast<std::size_t>(animator->nextState())].name;
    EXPECT_EQ(next, s.next) << s.what;
    EXPECT_NEAR(animator->transitionProgress(), s.progress, 1e-4f) << s.what;
    EXPECT_NEAR(X(), s.x, 1e-4f) << s.what;
  }
  // The landing (0.5 s, 0.1 s of it played during its fade) hands back to running at its end.
  float played = 0.0f;
  // 0.4 s of Land is left, eight steps of 0.05 s. The loop ends as soon as the fade out of Land
  // begins, and the 2 s limit keeps a missed exit from running on without end. The tolerance below
  // allows one step either way.
  while (animator->currentStateName() == "Land" && animator->nextState() < 0 && played < 2.0f) {
    animator->Evaluate(0.05f);
    played += 0.05f;
  }
  EXPECT_NEAR(played, 0.4f, 0.051f);
  EXPECT_EQ(controller.states[static_cast<std::size_t>(animator->nextState())].name, "Run");
  // Any state leads to Win once won and stopped, and Win does not restart itself.
  animator->SetFloat("Speed", 0.0f);
  animator->SetBool("Won", true);
  // One second in total, enough for the 0.25 s fade to finish and for Win to play on.
  for (int i = 0; i < 10; ++i) animator->Evaluate(0.1f);
  EXPECT_EQ(animator->currentStateName(), "Win");
  EXPECT_FALSE(animator->isInTransition());
  EXPECT_NEAR(X(), 40.0f, 1e-4f);
  // Won and Speed still satisfy the transition from any state during every one of these steps. A
  // Win that restarted itself would be in transition again or back near time 0, not past the
  // middle of its clip.
  EXPECT_GT(animator->normalizedTime(), 0.5f);
}

TEST_F(AnimatorRun, TheClipWeightsOfABlendSumToOneThroughAFade) {
  animator->SetBool("Started", true);
  // Speed 0.6 lies a fifth of the way from walk at 0.5 to run at 1, so Run's own weights are 0.8
  // and 0.2 before the fade scales them.
  animator->SetFloat("Speed", 0.6f);
  // With steps of 0.05 s in a 0.2 s fade, the samples fall at progress 0, 0.25, 0.5 and 0.75, all
  // inside the fade. A sum below or above 1 would pull the pose off its weighted mean.
  for (int i = 0; i < 4; ++i) {
    animator->Evaluate(0.05f);
    float sum = 0.0f;
    for (float w : animator->clipWeights()) sum += w;
    EXPECT_NEAR(sum, 1.0f, 1e-5f) << "frame " << i;
  }
}

TEST_F(AnimatorRun, EnablingAgainRestartsFromTheDefaultStateWithDefaultParameters) {
  animator->SetBool("Started", true);
  animator->SetFloat("Speed", 1.0f);
  // Three steps start and complete the fade to Run. The assertion that follows makes sure there is
  // something to restart from, since Idle is also the state expected at the end.
  for (int i = 0; i < 5; ++i) animator->Evaluate(0.1f);
  ASSERT_EQ(animator->currentStateName(), "Run");
  animator->SetEnabled(false);
  // No Evaluate follows before the checks, so enabling alone must reset the state, the parameters
  // and the time, and write the pose: at Speed 1 the bone stood at 2 and has to be back at 0.
  animator->SetEnabled(true);
  EXPECT_EQ(animator->currentStateName(), "Idle");
  EXPECT_FALSE(animator->GetBool("Started"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0.0f);
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(X(), 0.0f) << "the default pose is written at once";
}

TEST_F(AnimatorRun, AParameterItLacksOrOfTheOtherTypeIsAnErrorNamingIt) {
  // "Sped" does not exist at all, while "Speed" and "Won" below exist with the other type. Both
  // count as a missing parameter of the type asked for; nothing is converted or ignored. The last
  // case checks that the message also names the object that carries the animator.
  EXPECT_THAT([&] { animator->SetFloat("Sped", 1.0f); }, ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("no float parameter \"Sped\"")));
  EXPECT_THAT([&] { animator->SetBool("Speed", true); }, ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("no bool parameter \"Speed\"")));
  EXPECT_THAT([&] { animator->GetFloat("Won"); }, ::testing::ThrowsMessage<std::invalid_argument>(HasSubstr("\"Rig\"")));
}

TEST(AnimatorController, ADescriptionsProblemsNameTheFileLineAndWhat) {
  const AnimationClip idle = At("idle", 0);
  // Only "idle" can be found, so a clip error in the cases comes from the misspelt "idel" and not
  // from the lookup.
  const ClipLookup lookup = [&](std::string_view n) -> const AnimationClip* { return n == "idle" ? &idle : nullptr; };
  struct Case {
    std::string text, expected;
  };
  const std::string params = "parameters: {Speed: {float: 0}, Grounded: {bool: true}}\n";
  // Each text has one mistake in an otherwise valid description, so the message has one thing to
  // name. A transition from any state without conditions is refused, and a defaultState has to be
  // a state that is described.
  const Case cases[] = {
      {params + "states:\n  - {name: Idle, clip: idel}\n", "no animation clip named \"idel\""},
      {params + "states:\n  - {name: Idle, clip: idle}\n  - {name: Idle, clip: idle}\n", "described twice"},
      {params + "states:\n  - {name: Idle}\n", "either a \"clip\" or a \"blend\""},
      {params + "states:\n  - {name: Idle, blend: {parameter: Grounded, clips: [{clip: idle, threshold: 0}]}}\n", "needs a float parameter"},
      {params + "states:\n  - {name: Idle, clip: idle}\ntransitions:\n  - {from: Idle, to: Run}\n", "no state named \"Run\""},
      {params + "states:\n  - {name: Idle, clip: idle}\n  - {name: B, clip: idle}\ntransitions:\n  - {from: Idle, to: B, when: [Grounded > 1]}\n",
       "is tested as \"Name\" or \"!Name\""},
      {params + "states:\n  - {name: Idle, clip: idle}\n  - {name: B, clip: idle}\ntransitions:\n  - {from: Idle, to: B, when: [Speed]}\n",
       "is compared with > or <"},
      {params + "states:\n  - {name: Idle, clip: idle}\n  - {name: B, clip: idle}\ntransitions:\n  - {from: Idle, to: B, when: [\"Fly > 1\"]}\n",
       "no parameter named \"Fly\""},
      {params + "states:\n  - {name: Idle, clip: idle}\n  - {name: B, clip: idle}\ntransitions:\n  - {from: any, to: B}\n", "needs conditions"},
      {params + "states:\n  - {name: Idle, clip: idle}\ndefaultState: Run\n", "no state named \"Run\""},
  };
  for (const Case& c : cases) {
    try {
      ParseAnimatorController(c.text, "Animators/bad.yaml", "bad", lookup);
      // Reached when the parser accepts a bad text. An exception of another type is not caught
      // below and fails the test too.
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ResourceError& e) {
      // The colon after the file name is part of what is expected, because the position in the
      // file follows it.
      EXPECT_THAT(e.what(), HasSubstr("Animators/bad.yaml:")) << c.text;
      EXPECT_THAT(e.what(), HasSubstr(c.expected)) << c.text;
    }
  }
}

}  // namespace
}  // namespace engine
