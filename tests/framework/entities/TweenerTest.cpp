// Tweener: sequences built from braced lists, their timing, the "UI" layer rule, the stop rules
// and the disable and destroy hooks.
#include "framework/entities/Tweener.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/entities/TweensManager.h"
#include "framework/kernel/Events.h"
#include "tests/framework/entities/EntityFixture.h"

namespace Orvane::Entities::test {
namespace {

using engine::Vector3;

class TweenerTest : public EntityFixture {
 protected:
  // Made again for each test while the fixture is constructed. The base class is complete by then,
  // so Make can already use its world.
  Tweener& entity = Make<Tweener>("Entity");
  int finished = 0;
};

TEST_F(TweenerTest, MoveDelayFinishCallsBackAfterBothAndASecondSequenceIsSeparate) {
  // Elements of a braced list are evaluated left to right, which C++ does not promise for ordinary
  // function arguments. The builder calls therefore run in the order written, and that order
  // becomes the order of playback.
  engine::Sequence first =
      entity.Sequence({entity.Move(1.0f, Vector3(4, 0, 0)), entity.Delay(0.5f), entity.Finish([this] { ++finished; })});
  engine::Sequence second = entity.Sequence({entity.Delay(2.0f), entity.Finish([this] { finished += 10; })});
  ASSERT_TRUE(first.IsValid());
  ASSERT_TRUE(second.IsValid());
  EXPECT_NE(first, second);
  // The steps add up: 1.0 for the move, 0.5 for the delay and nothing for the callback.
  EXPECT_FLOAT_EQ(1.5f, first.duration());
  EXPECT_FLOAT_EQ(2.0f, second.duration());
  ASSERT_EQ(2u, entity.GetTweens().size());

  Run(4);  // 1 s
  EXPECT_EQ(Vector3(4, 0, 0), entity.GetPosition());
  EXPECT_EQ(0, finished);
  Run(1);  // 1.25 s
  EXPECT_EQ(0, finished);
  Run(1);  // 1.5 s
  EXPECT_EQ(1, finished);
  Run(2);  // 2 s: the second one, on its own clock
  // The first callback adds 1 and the second adds 10, so 11 can come about only if each ran once.
  EXPECT_EQ(11, finished);
}

TEST_F(TweenerTest, BuildersPlayOneAfterAnother) {
  entity.Sequence({entity.Move(1.0f, 2, 0, 0), entity.Move(1.0f, 2, 2, 0)});
  Run(4);
  EXPECT_EQ(Vector3(2, 0, 0), entity.GetPosition());
  // At 1.5 s the second move is half way from (2, 0, 0) to (2, 2, 0), hence y = 1. Had both moves
  // started together, x would not have reached 2 with y still 0 at 1 s.
  Run(2);
  EXPECT_EQ(Vector3(2, 1, 0), entity.GetPosition());
}

TEST_F(TweenerTest, ASequenceLeftOpenIsClosedByTheNextStep) {
  entity.Move(1.0f, Vector3(1, 0, 0));  // no Sequence(): it still plays
  Run(1);
  engine::Sequence later = entity.Sequence({entity.Move(1.0f, Vector3(1, 1, 0))});
  EXPECT_EQ(2u, entity.GetTweens().size());
  // A duration of 1 rather than 2 shows that this move did not join the sequence left open before
  // it.
  EXPECT_FLOAT_EQ(1.0f, later.duration());
  Run(4);
  EXPECT_EQ(Vector3(1, 1, 0), entity.GetPosition());
}

TEST_F(TweenerTest, UILayerRunsOnRealTime) {
  Tweener& ui = Make<Tweener>("Hud");
  ui.gameObject().SetLayer(engine::Layers::NameToLayer("UI"));
  ui.Sequence({ui.Move(1.0f, Vector3(1, 0, 0))});
  entity.Sequence({entity.Move(1.0f, Vector3(1, 0, 0))});
  // With a time scale of 0 the game clock stands still, so the object on the UI layer can reach
  // its target only by unscaled time, while the other one stays at its start.
  world.clock().timeScale = 0.0f;  // the game is paused
  Run(4);
  EXPECT_EQ(Vector3(1, 0, 0), ui.GetPosition());
  EXPECT_EQ(Vector3(0, 0, 0), entity.GetPosition());
}

TEST_F(TweenerTest, StopTweensWithoutResetLeavesTheButtonAnimationPlaying) {
  entity.Sequence({entity.Scale(1.0f, 2.0f), entity.Name(Tweener::buttonScaleAnimationTweenName)});
  entity.Sequence({entity.Move(1.0f, Vector3(4, 0, 0))});
  Run(2);
  entity.StopTweens(false, false);
  // An empty list does not mean that nothing plays: the named button animation is dropped from
  // tracking but keeps running in the engine, as the scale shows half a second later.
  EXPECT_TRUE(entity.GetTweens().empty());
  Run(2);
  EXPECT_EQ(Vector3(2, 2, 2), entity.GetScale());     // kept playing to its end
  EXPECT_EQ(Vector3(2, 0, 0), entity.GetPosition());  // stopped half way
}

TEST_F(TweenerTest, StopTweensWithResetStopsEverythingAndCompleteJumpsToTheEnd) {
  entity.Sequence({entity.Scale(1.0f, 2.0f), entity.Name(Tweener::buttonScaleAnimationTweenName)});
  entity.Sequence({entity.Move(1.0f, Vector3(4, 0, 0)), entity.Complete([this] { ++finished; })});
  Run(1);
  // Only 0.25 s of each 1 s tween has played here, so the end values come from completing the
  // sequences. Completing also runs the Complete callback, once, and this time the button
  // animation is not spared.
  entity.StopTweens(true, true);
  EXPECT_EQ(Vector3(2, 2, 2), entity.GetScale());
  EXPECT_EQ(Vector3(4, 0, 0), entity.GetPosition());
  EXPECT_EQ(1, finished);
}

TEST_F(TweenerTest, StopTweenAndGetTweenGoByName) {
  engine::Sequence a = entity.Sequence({entity.Delay(1.0f), entity.Name("a")});
  engine::Sequence b = entity.Sequence({entity.Delay(1.0f), entity.Name("b")});
  EXPECT_EQ(a, entity.GetTween("a"));
  EXPECT_FALSE(entity.GetTween("c").IsValid());
  entity.SetTweenSpeed("b", 2.0f);
  EXPECT_FLOAT_EQ(2.0f, b.timeScale());
  entity.StopTween("a", false);
  // The test's own copy of the handle turns invalid too, so callers can ask a kept handle whether
  // its sequence still exists.
  EXPECT_FALSE(a.IsValid());
  EXPECT_EQ(1u, entity.GetTweens().size());
  // Pausing hides b from GetTween without destroying it: after ResumeTweens the same handle is
  // found again under its name.
  entity.PauseTweens();
  EXPECT_FALSE(entity.GetTween("b").IsValid());  // only playing ones are found
  entity.ResumeTweens();
  EXPECT_EQ(b, entity.GetTween("b"));
}

TEST_F(TweenerTest, FinishedSequencesAreForgottenWhenTheNextOneIsMade) {
  for (int i = 0; i < 10; ++i) {
    entity.Sequence({entity.Delay(0.25f)});
    Run(2);
  }
  // Each 0.25 s delay is over within its 0.5 s of running. The count is 1 and not 0 because the
  // last finished sequence stays listed until another one is made.
  EXPECT_EQ(1u, entity.GetTweens().size());
}

TEST_F(TweenerTest, DisablingStopsWithoutCompleting) {
  entity.Sequence({entity.Move(1.0f, Vector3(4, 0, 0)), entity.Finish([this] { ++finished; })});
  Run(2);
  entity.gameObject().SetActive(false);
  EXPECT_TRUE(entity.GetTweens().empty());
  entity.gameObject().SetActive(true);
  // Two more seconds would be ample for the remaining half of the move. Staying at x = 2 shows
  // that enabling the object again does not resume what disabling stopped.
  Run(8);
  EXPECT_EQ(Vector3(2, 0, 0), entity.GetPosition());
  EXPECT_EQ(0, finished);
}

TEST_F(TweenerTest, DestroyingKillsEvenTheUntrackedAnimations) {
  entity.Sequence({entity.Scale(1.0f, 2.0f), entity.Name(Tweener::buttonScaleAnimationTweenName)});
  // After this call the entity no longer lists the animation, so stopping just the tracked
  // sequences on destruction would miss it. The live count of 1 below proves that it was still
  // running.
  entity.StopTweens(false, false);  // left playing, untracked
  engine::TweenEngine& tweens = Managers::TweensManager::GetEngine(world);
  Run(1);
  EXPECT_EQ(1u, tweens.liveSequenceCount());
  world.Destroy(entity.gameObject());
  Run(4);  // would write to the destroyed transform
  EXPECT_EQ(0u, tweens.liveSequenceCount());
}

TEST_F(TweenerTest, FadeFindsTheCanvasGroupAndNothingElseMeansNoTween) {
  // Without a target the builder returns an invalid sequence instead of failing. The component is
  // looked up at the call, so the same call works once a CanvasGroup has been added.
  EXPECT_FALSE(entity.Fade(1.0f, 0.0f).IsValid());
  auto& group = entity.gameObject().AddComponent<engine::CanvasGroup>();
  entity.Sequence({entity.Fade(1.0f, 0.0f)});
  Run(2);
  EXPECT_FLOAT_EQ(0.5f, group.alpha());
}

TEST_F(TweenerTest, AudioTweensNeedASource) {
  EXPECT_FALSE(entity.Volume(1.0f, 0.0f).IsValid());
  auto& source = entity.gameObject().AddComponent<engine::AudioSource>();
  entity.Sequence({entity.Volume(1.0f, 0.0f), entity.Pitch(1.0f, 2.0f)});
  Run(2);
  EXPECT_FLOAT_EQ(0.5f, source.volume());
  // 1.5 s in total: the volume tween took the first second and the pitch tween is half way from 1
  // to 2.
  Run(4);
  EXPECT_FLOAT_EQ(1.5f, source.pitch());
}

TEST_F(TweenerTest, DelayBetweenBoundsDrawsFromTheEngineGenerator) {
  engine::Sequence s = entity.Sequence({entity.Delay(1.0f, 2.0f)});
  EXPECT_GE(s.duration(), 1.0f);
  EXPECT_LE(s.duration(), 2.0f);
}

TEST_F(TweenerTest, LoopsRepeat) {
  entity.Sequence({entity.Delay(0.5f), entity.Finish([this] { ++finished; }), entity.Loops(3, engine::LoopType::Restart)});
  // Three passes of 0.5 s end at 1.5 s. The run lasts 2 s, long enough for a fourth pass to show
  // up in the count.
  Run(8);
  EXPECT_EQ(3, finished);
}

TEST_F(TweenerTest, ValueHandsEveryStepToTheSetter) {
  // Static storage lets the lambda reach the variable without a capture. The starting value lies
  // outside the tweened range 0 to 8, so it cannot be mistaken for a step.
  static float seen = -1.0f;
  entity.Sequence({entity.Value(1.0f, 0.0f, 8.0f, [](float v) { seen = v; })});
  Run(2);
  EXPECT_FLOAT_EQ(4.0f, seen);
}

TEST_F(TweenerTest, TweensManagerIsConfiguredOnceAndPausesWithTheApplication) {
  engine::TweenEngine& tweens = Managers::TweensManager::GetEngine(world);
  // The half-way values expected throughout these tests rest on this linear default.
  EXPECT_EQ(engine::Ease::Linear, tweens.defaultEase());
  EXPECT_GE(tweens.tweenCapacity(), 500u);
  EXPECT_GE(tweens.sequenceCapacity(), 100u);
  entity.Sequence({entity.Move(1.0f, Vector3(4, 0, 0))});
  Run(1);
  Events::ApplicationPaused.Call(false);
  // These 0.5 s pass while paused and must not count: x is 1 after the first 0.25 s, still 1 here,
  // and 2 after another 0.25 s of play.
  Run(2);
  EXPECT_EQ(Vector3(1, 0, 0), entity.GetPosition());
  Events::ApplicationResumed.Call();
  Run(1);
  EXPECT_EQ(Vector3(2, 0, 0), entity.GetPosition());
}

}  // namespace
}  // namespace Orvane::Entities::test
