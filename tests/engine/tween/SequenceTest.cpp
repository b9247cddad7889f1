/*
 * Exercises sequences, which play tweens, waits and callbacks along one timeline, from building
 * through looping, pausing and lookup by id to completion or kill. Most tests share a fixture
 * whose tweens write one float and whose counters record the end callbacks, and they step the
 * engine by hand. The first two attach an engine to a world instead, because they check the exact
 * frame in which something happens. A sequence has to be built before its first step, and its
 * handle turns invalid once it completes or is killed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::ExpectNear;
using tween_test::Frames;
using tween_test::kFrame;

namespace {

// gtest builds a new fixture for each test, so the engine, the value and the counters start fresh
// there. Tests that loop over several cases share them between cases and have to reset the
// counters themselves.
class Sequences : public ::testing::Test {
 protected:
  TweenEngine engine;
  float value = 0.0f;
  int completed = 0;
  int killed = 0;

  // The start is given, so whatever value holds beforehand has no influence on the tween.
  Tween ValueTo(float from, float to, float duration) {
    return engine.To(Setter<float>::Field(value), from, to, duration);
  }
  // With a getter the start is read when the tween begins to play, not when it is made, which lets
  // a second tween in a row continue from where the first one ended.
  Tween ValueToFromStart(float to, float duration) {
    return engine.To(Getter<float>::Field(value), Setter<float>::Field(value), to, duration);
  }
  // A Sequence is a handle, so taking it by value still attaches the callbacks to the caller's
  // sequence, even if the returned handle is dropped.
  Sequence Counted(Sequence s) {
    return s.OnComplete([this] { ++completed; }).OnKill([this] { ++killed; });
  }
  // Passes the same amount as scaled and as unscaled time; tests that need the two to differ call
  // Step directly.
  void StepSeconds(float seconds) { engine.Step(seconds, seconds); }
};

}  // namespace

// Move for 1 s, wait 0.5 s, call back: in a world stepped at 60 frames a second the callback
// runs on frame 90 exactly, once.
TEST(SequenceTimeline, MoveDelayCallbackAtExactFrames) {
  World world;
  TweenEngine engine;
  engine.Attach(world);
  Transform& t = world.CreateObject("mover").transform();
  int calls = 0;
  int completed = 0;
  Sequence s = engine.CreateSequence();
  s.Append(Move(engine, t, {1, 0, 0}, 1.0f)).AppendInterval(0.5f).AppendCallback([&] { ++calls; });
  s.OnComplete([&] { ++completed; });
  // The move gives 1 s and the interval 0.5 s; a callback takes no time.
  EXPECT_FLOAT_EQ(s.duration(), 1.5f);

  for (int frame = 1; frame <= 120; ++frame) {
    world.RunFrame(kFrame);
    if (frame == 30) {
      ExpectNear(t.position(), {0.5f, 0, 0});
    }
    if (frame == 60) {
      ExpectNear(t.position(), {1, 0, 0}, 1e-6f);
    }
    if (frame == 89) {
      EXPECT_EQ(calls, 0);
    }
    // After 90 frames 90/60 = 1.5 s have passed, the whole length, so the callback, the completion
    // and the end of the handle all fall in this frame. The loop runs on to frame 120 to show that
    // nothing fires a second time.
    if (frame == 90) {
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(completed, 1);
      EXPECT_FALSE(s.IsValid());
    }
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completed, 1);
  ExpectNear(t.position(), {1, 0, 0}, 1e-6f);
}

// In a world, a sequence starts in the frame after the one it was made in, wherever it was made:
// in an Update before the tween step, in another sequence's callback during it, or between frames.
class MakesASequenceInUpdate final : public Component {
 public:
  std::function<void()> make;
  std::int64_t atFrame = 0;

 protected:
  void Update() override {
    // Most cases leave make empty in some way or set it late, and calling an empty std::function
    // throws, hence the second condition.
    if (world().clock().frameCount == atFrame && make) make();
  }
};

TEST(SequenceFrames, ASequenceStartsInTheFrameAfterTheOneItWasMadeIn) {
  enum class Where { Update, Callback, BetweenFrames };
  const struct {
    const char* what;
    Where where;
  } cases[] = {
      {"made in an Update, before the step", Where::Update},
      {"made in another sequence's callback, during the step", Where::Callback},
      {"made between frames", Where::BetweenFrames},
  };
  for (const auto& c : cases) {
    World world;
    TweenEngine engine;
    engine.Attach(world);
    std::int64_t firstAdvanced = 0;
    float value = 0.0f;
    // Captures by reference, which holds because the world, the engine and the value all live
    // until the end of this case. The tween lasts 10 s, so it is still running in all six frames,
    // and the first frame with a value above zero is the one in which it first advanced.
    auto make = [&] {
      Sequence s = engine.CreateSequence();
      s.Append(engine.To(Setter<float>::Field(value), 0.0f, 1.0f, 10.0f));
      s.AppendCallback([] {});
    };
    auto& maker = world.CreateObject("maker").AddComponent<MakesASequenceInUpdate>();
    maker.atFrame = 3;
    if (c.where == Where::Update) maker.make = make;
    // The outer sequence has no length, so it runs its callback in the first frame that plays it,
    // frame 4, and the sequence made there first moves in frame 5.
    if (c.where == Where::Callback) {
      maker.make = [&] { engine.CreateSequence().AppendInterval(0.0f).AppendCallback(make); };
    }
    for (std::int64_t frame = 1; frame <= 6; ++frame) {
      world.RunFrame(kFrame);
      // Frame 2 is already over here, so frame 3 is the first to play the new sequence.
      if (frame == 2 && c.where == Where::BetweenFrames) make();
      if (firstAdvanced == 0 && value > 0.0f) firstAdvanced = frame;
    }
    // Update and callback: made in frame 3 (the callback's sequence itself plays in frame 4).
    const std::int64_t expected = c.where == Where::Update ? 4 : c.where == Where::Callback ? 5 : 3;
    EXPECT_EQ(firstAdvanced, expected) << c.what;
  }
}

TEST_F(Sequences, TweensInARowStartFromWhereThePreviousOneEnded) {
  Sequence s = engine.CreateSequence();
  s.Append(ValueToFromStart(5.0f, 1.0f)).Append(ValueToFromStart(-5.0f, 1.0f));
  // The first tween reaches 5 after 1 s; the second then runs from 5 to -5 and is half way, at 0.
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(value, -5.0f);
}

TEST_F(Sequences, RestartRewindsAndYoyoPlaysBack) {
  struct Case {
    LoopType type;
    std::vector<float> expected;  // value after each step of 0.25 s, 3 loops of 0 -> 1 in 1 s
  };
  const Case cases[] = {
      {LoopType::Restart, {0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
      {LoopType::Yoyo, {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
  };
  for (const Case& c : cases) {
    completed = killed = 0;
    Sequence s = Counted(engine.CreateSequence().Append(ValueTo(0.0f, 1.0f, 1.0f)).SetLoops(3, c.type));
    // Twelve steps of 0.25 s make the three loops of 1 s. A step that lands exactly on the end of
    // a loop shows that end, 1.0 after step 4, and the rewind is only seen in the next step.
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      StepSeconds(0.25f);
      EXPECT_FLOAT_EQ(value, c.expected[i]) << "loop type " << static_cast<int>(c.type) << ", step " << i + 1;
      // The fifth step is at 1.25 s, so one loop is complete and the second is a quarter through.
      if (i == 4) {
        EXPECT_EQ(s.completedLoops(), 1);
      }
    }
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(s.IsValid());
  }
}

TEST_F(Sequences, InfiniteLoopsNeverComplete) {
  Sequence s = Counted(engine.CreateSequence().Append(ValueTo(0.0f, 1.0f, 1.0f)).SetLoops(-1, LoopType::Yoyo));
  // 400 steps of 0.25 s are 100 s, or 100 loops of 1 s.
  for (int i = 0; i < 400; ++i) StepSeconds(0.25f);
  EXPECT_TRUE(s.IsValid());
  EXPECT_EQ(s.completedLoops(), 100);
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(value, 0.0f);  // 100 loops: an even number, so back at the start
}

TEST_F(Sequences, CallbacksFireOnceEachTimeThePlayheadPassesThem) {
  struct Case {
    const char* name;
    LoopType type;
    // A step of 10 s covers both loops of 1 s at once, so callbacks passed inside a single large
    // step must not be lost or merged.
    float step;
    int atStart, atMiddle, atEnd;
  };
  const Case cases[] = {
      {"restart in small steps", LoopType::Restart, 0.125f, 2, 2, 2},
      {"restart in one step", LoopType::Restart, 10.0f, 2, 2, 2},
      // Yoyo: the start is passed going forwards and again coming back; the end is the turn.
      {"yoyo in small steps", LoopType::Yoyo, 0.125f, 2, 2, 1},
      {"yoyo in one step", LoopType::Yoyo, 10.0f, 2, 2, 1},
  };
  for (const Case& c : cases) {
    int start = 0, middle = 0, end = 0;
    Sequence s = engine.CreateSequence();
    // InsertCallback takes a time from the start of the sequence, so the middle callback can be
    // added after the one at the end and still run before it.
    s.InsertCallback(0.0f, [&] { ++start; })
        .AppendInterval(1.0f)
        .AppendCallback([&] { ++end; })
        .InsertCallback(0.5f, [&] { ++middle; })
        .SetLoops(2, c.type);
    // The limit of 40 makes a sequence that never ends fail the check below instead of hanging the
    // test; the small steps need 2 / 0.125 = 16.
    for (int i = 0; i < 40 && s.IsValid(); ++i) StepSeconds(c.step);
    EXPECT_FALSE(s.IsValid()) << c.name;
    EXPECT_EQ(start, c.atStart) << c.name;
    EXPECT_EQ(middle, c.atMiddle) << c.name;
    EXPECT_EQ(end, c.atEnd) << c.name;
  }
}

TEST_F(Sequences, KillWithAndWithoutCompleting) {
  struct Case {
    const char* name;
    void (*act)(Sequence&);
    float value;
    // inner counts the callback at the end of the timeline. Kill(true) and Complete() move the
    // value to its end and report completion without running it; only Complete(true) runs the
    // callbacks still ahead.
    int completed, killed, inner;
  };
  const Case cases[] = {
      {"Kill", [](Sequence& s) { s.Kill(); }, 5.0f, 0, 1, 0},
      {"Kill(true)", [](Sequence& s) { s.Kill(true); }, 10.0f, 1, 1, 0},
      {"Complete", [](Sequence& s) { s.Complete(); }, 10.0f, 1, 1, 0},
      {"Complete(true)", [](Sequence& s) { s.Complete(true); }, 10.0f, 1, 1, 1},
  };
  for (const Case& c : cases) {
    value = 0.0f;
    completed = killed = 0;
    int inner = 0;
    Sequence s = Counted(engine.CreateSequence().Append(ValueTo(0.0f, 10.0f, 1.0f)).AppendCallback([&] { ++inner; }));
    // Half of the 1 s tween from 0 to 10 is done, so a plain kill has to leave the value at 5.
    StepSeconds(0.5f);
    c.act(s);
    EXPECT_FALSE(s.IsValid()) << c.name;
    EXPECT_FLOAT_EQ(value, c.value) << c.name;
    EXPECT_EQ(completed, c.completed) << c.name;
    EXPECT_EQ(killed, c.killed) << c.name;
    EXPECT_EQ(inner, c.inner) << c.name;
    // Without the end above, this step would carry the tween past its finish and fire the
    // callbacks, so it shows that nothing is left running.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(value, c.value) << c.name;
    EXPECT_EQ(completed + killed + inner, c.completed + c.killed + c.inner) << c.name << ": callbacks fire once";
  }
}

TEST_F(Sequences, CompleteGoesToTheEndOfTheLastLoop) {
  Sequence yoyo = engine.CreateSequence().Append(ValueTo(0.0f, 10.0f, 1.0f)).SetLoops(2, LoopType::Yoyo);
  StepSeconds(0.25f);
  yoyo.Complete();
  EXPECT_FLOAT_EQ(value, 0.0f);  // two yoyo loops end back at the start

  // An endless sequence ends where its current loop would.
  Sequence endless = Counted(engine.CreateSequence().Append(ValueTo(0.0f, 10.0f, 1.0f)).SetLoops(-1));
  // Two loops are done and the third is a quarter through, at 2.5; completing goes to the end of
  // that third loop, at 10.
  StepSeconds(2.25f);
  endless.Complete();
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(endless.IsValid());
}

TEST_F(Sequences, TimeScaleAndUnscaledTime) {
  float fast = 0.0f, real = 0.0f, scaled = 0.0f;
  engine.CreateSequence().Append(engine.To(Setter<float>::Field(fast), 0.0f, 10.0f, 1.0f)).SetTimeScale(2.0f);
  engine.CreateSequence().Append(engine.To(Setter<float>::Field(real), 0.0f, 10.0f, 1.0f)).SetUnscaled();
  engine.CreateSequence().Append(engine.To(Setter<float>::Field(scaled), 0.0f, 10.0f, 1.0f));
  // The first argument is scaled time and the second unscaled. With scaled time standing still,
  // only the unscaled sequence moves, to 0.5 * 10 = 5.
  engine.Step(0.0f, 0.5f);
  EXPECT_FLOAT_EQ(fast, 0.0f);
  EXPECT_FLOAT_EQ(real, 5.0f);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  // The time scale doubles 0.25 s to 0.5 s for fast, giving 5. The unscaled one now has 0.75 s in
  // all, and the plain one has only these 0.25 s.
  engine.Step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(fast, 5.0f);
  EXPECT_FLOAT_EQ(real, 7.5f);
  EXPECT_FLOAT_EQ(scaled, 2.5f);
}

TEST_F(Sequences, OperationsById) {
  float a1 = 0.0f, a2 = 0.0f, b = 0.0f;
  Sequence first = engine.CreateSequence().Append(engine.To(Setter<float>::Field(a1), 0.0f, 1.0f, 1.0f)).SetId("a");
  Sequence second = engine.CreateSequence().Append(engine.To(Setter<float>::Field(a2), 0.0f, 1.0f, 1.0f)).SetId("a");
  Sequence other = engine.CreateSequence().Append(engine.To(Setter<float>::Field(b), 0.0f, 1.0f, 1.0f)).SetId("b");
  EXPECT_EQ(first.id(), "a");
  EXPECT_EQ(engine.Find("a"), second);  // the most recent one
  EXPECT_FALSE(engine.Find("c").IsValid());

  // Operations by id act on all sequences that carry the id and return how many they reached,
  // whereas Find returns a single one.
  EXPECT_EQ(engine.Pause("a"), 2);
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(a1, 0.0f);
  EXPECT_FLOAT_EQ(b, 0.25f);
  EXPECT_EQ(engine.Play("a"), 2);
  StepSeconds(0.25f);
  // The 0.25 s spent paused are not caught up, so only the step after Play counts.
  EXPECT_FLOAT_EQ(a1, 0.25f);

  EXPECT_EQ(engine.Kill("a"), 2);
  EXPECT_FALSE(first.IsValid());
  EXPECT_FALSE(engine.Find("a").IsValid());
  EXPECT_EQ(engine.Complete("b"), 1);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_FALSE(other.IsValid());
  // Completing by id ended the sequence, so none with this id is left to kill.
  EXPECT_EQ(engine.Kill("b"), 0);
}

TEST_F(Sequences, PlayAllResumesEverythingPausedBefore) {
  float alone = 0.0f;
  Tween t = engine.To(Setter<float>::Field(alone), 0.0f, 1.0f, 1.0f);
  Sequence s = engine.CreateSequence().Append(ValueTo(0.0f, 1.0f, 1.0f));
  s.Pause();  // paused on its own before everything is paused
  engine.PauseAll();
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(alone, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  engine.PlayAll();
  // PlayAll does not keep apart what was paused singly and what PauseAll paused; code that wants
  // one sequence to stay paused has to pause it again.
  EXPECT_TRUE(s.IsPlaying());
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(alone, 0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);

  // With true, everything goes to its end value before it is removed, so both floats jump from 0.5
  // to 1.
  engine.KillAll(true);
  EXPECT_FLOAT_EQ(alone, 1.0f);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(engine.liveTweenCount(), 0u);
  EXPECT_EQ(engine.liveSequenceCount(), 0u);
}

TEST_F(Sequences, ACallbackMayKillItsOwnSequence) {
  float after = 0.0f;
  // The handle has to be a named variable that outlives the steps, because the callback captures
  // it by reference to kill the sequence that is running it.
  Sequence s = engine.CreateSequence();
  Counted(s.Append(ValueTo(0.0f, 1.0f, 0.5f))
              .AppendCallback([&] { s.Kill(); })
              .Append(engine.To(Setter<float>::Field(after), 5.0f, 6.0f, 0.5f)));
  // Without the kill, the second tween would be 0.25 s in and after would be 5.5. It stays 0
  // because a tween that is not reached does not write even its start value.
  StepSeconds(0.75f);
  EXPECT_FALSE(s.IsValid());
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_FLOAT_EQ(after, 0.0f);  // the rest of the timeline never ran
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(completed, 0);
  StepSeconds(1.0f);
  EXPECT_EQ(engine.liveSequenceCount(), 0u);
  EXPECT_EQ(engine.liveTweenCount(), 0u);
}

TEST_F(Sequences, BuildingMistakesAreRefused) {
  Sequence started = engine.CreateSequence().Append(ValueTo(0.0f, 1.0f, 1.0f));
  // The first step closes a sequence for building: adding a tween, an interval or a callback then
  // throws instead of changing a timeline that is already playing.
  StepSeconds(0.1f);
  EXPECT_THROW(started.Append(ValueTo(0.0f, 1.0f, 1.0f)), std::logic_error);
  EXPECT_THROW(started.AppendInterval(1.0f), std::logic_error);
  EXPECT_THROW(started.AppendCallback([] {}), std::logic_error);

  Tween playing = ValueTo(0.0f, 1.0f, 1.0f);
  StepSeconds(0.1f);
  // A tween that has already advanced on its own cannot be placed in a timeline any more.
  EXPECT_THROW(engine.CreateSequence().Append(playing), std::logic_error);

  Tween nested = ValueTo(0.0f, 1.0f, 1.0f);
  // From here the tween belongs to the sequence: it cannot join a second one, nor be killed
  // through its own handle.
  engine.CreateSequence().Append(nested);
  EXPECT_TRUE(nested.InSequence());
  EXPECT_THROW(engine.CreateSequence().Append(nested), std::logic_error);
  EXPECT_THROW(nested.Kill(), std::logic_error);

  TweenEngine otherEngine;
  float x = 0.0f;
  EXPECT_THROW(engine.CreateSequence().Append(otherEngine.To(Setter<float>::Field(x), 0.0f, 1.0f, 1.0f)),
               std::logic_error);
  EXPECT_THROW(engine.CreateSequence().SetLoops(0), std::invalid_argument);
  EXPECT_THROW(engine.CreateSequence().AppendInterval(-1.0f), std::invalid_argument);
  EXPECT_THROW(engine.CreateSequence().SetId(std::string(Sequence::kMaxIdLength + 1, 'x')), std::length_error);
  // The longest allowed id is kMaxIdLength characters itself; only one more is refused.
  EXPECT_NO_THROW(engine.CreateSequence().SetId(std::string(Sequence::kMaxIdLength, 'x')));
}

TEST_F(Sequences, AppendingToAStaleSequenceKillsTheTween) {
  Sequence s = engine.CreateSequence();
  s.Kill();
  Tween t = ValueTo(0.0f, 1.0f, 1.0f);
  // The append ends the tween although the sequence is gone. Otherwise the tween would be left
  // outside any sequence and play on its own, writing to value.
  s.Append(t).AppendCallback([this] { ++completed; });
  EXPECT_FALSE(t.IsValid());
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(completed, 0);
}

TEST_F(Sequences, JoinAndInsertPlaceItemsAlongside) {
  float joined = 0.0f, inserted = 0.0f;
  Sequence s = engine.CreateSequence();
  // Join starts its tween together with the one appended before it, here at 0 s, and Insert takes
  // a time from the start of the sequence. The last item runs from 2 s to 3 s, which sets the
  // duration and leaves a gap after 1 s.
  s.Append(ValueTo(0.0f, 1.0f, 1.0f))
      .Join(engine.To(Setter<float>::Field(joined), 0.0f, 1.0f, 0.5f))
      .Insert(2.0f, engine.To(Setter<float>::Field(inserted), 0.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(s.duration(), 3.0f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FLOAT_EQ(joined, 1.0f);
  EXPECT_FLOAT_EQ(inserted, 0.0f);  // not reached: not written at all
  // At 2.5 s in all, the inserted tween is half way.
  StepSeconds(2.0f);
  EXPECT_FLOAT_EQ(inserted, 0.5f);
}

TEST_F(Sequences, StaleHandlesAreHarmlessEvenAfterTheSlotIsReused) {
  Sequence old = engine.CreateSequence().Append(ValueTo(0.0f, 1.0f, 0.25f));
  StepSeconds(0.5f);
  EXPECT_FALSE(old.IsValid());  // completed
  // The new sequence may take the place of the finished one inside the engine, so the old handle
  // has to be recognised as stale and not reach it.
  Sequence fresh = Counted(engine.CreateSequence().Append(ValueTo(0.0f, 1.0f, 1.0f)));
  old.Kill();
  old.Complete();
  old.Pause();
  // Each setter on a stale handle does nothing and still returns a handle to chain on. Had the
  // time scale of 10 reached the new sequence, it would be over after the 0.5 s below.
  old.SetTimeScale(10.0f).SetLoops(-1).SetId("old");
  EXPECT_EQ(old.duration(), 0.0f);
  EXPECT_EQ(old.id(), "");
  StepSeconds(0.5f);
  EXPECT_TRUE(fresh.IsValid());
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_EQ(killed, 0);
}

TEST_F(Sequences, ASequenceOfCallbacksOnlyCompletesAtItsFirstStep) {
  int calls = 0;
  Sequence s = Counted(engine.CreateSequence().AppendCallback([&] { ++calls; }).AppendCallback([&] { ++calls; }));
  // The sequence has no length, so even a step of zero time reaches its end.
  engine.Step(0.0f, 0.0f);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(s.IsValid());
}

TEST_F(Sequences, ByTweensInRestartLoopsGoBackEachLoop) {
  // The tween adds 2 to the value it finds, so the first loop runs from 1 to 3. The second starts
  // from 1 again and does not climb on from 3 to 5.
  value = 1.0f;
  engine.CreateSequence()
      .Append(engine.By(Getter<float>::Field(value), Setter<float>::Field(value), 2.0f, 1.0f))
      .SetLoops(2);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(value, 3.0f);
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(value, 2.0f);  // rewound to 1, then half way again
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(Sequences, AnExceptionFromACallbackPropagatesAndTheEngineCarriesOn) {
  Sequence failing = Counted(engine.CreateSequence().AppendInterval(0.25f).AppendCallback([] {
    throw std::runtime_error("callback failed");
  }));
  float other = 0.0f;
  engine.CreateSequence().Append(engine.To(Setter<float>::Field(other), 0.0f, 1.0f, 1.0f));
  // The exception leaves Step part way, so how far the other sequence got in this step is left
  // open; the check further down only asks that it has moved.
  EXPECT_THROW(StepSeconds(0.5f), std::runtime_error);
  // The handle still works after the throw, and killing the sequence reports the kill as usual.
  failing.Kill();
  EXPECT_EQ(killed, 1);
  StepSeconds(0.5f);
  EXPECT_GT(other, 0.0f);  // the step after the failure plays everything that is left
  StepSeconds(1.0f);
  EXPECT_EQ(engine.liveSequenceCount(), 0u);
}

TEST_F(Sequences, AnEndlessSequenceTooShortToMeasurePlaysOneLoopPerStep) {
  // One frame of 1/60 s would hold about 16.7 million loops of 1e-9 s. Playing them all would
  // stall the step, so the engine plays one per step, and three frames give three calls.
  int calls = 0;
  Sequence s = engine.CreateSequence().AppendInterval(1e-9f).AppendCallback([&] { ++calls; }).SetLoops(-1);
  Frames(engine, 3);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(s.IsValid());
}
