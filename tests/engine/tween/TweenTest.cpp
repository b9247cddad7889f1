/*
 * Exercises TweenEngine through the handles it returns: a test makes a tween over a getter and
 * setter, steps the engine by a known time, then checks the written value, the callbacks and
 * whether the handle is still valid. A tween writes during a step or when it is completed by hand,
 * and its handle goes stale once it completes or is killed. The later tests call setters, getters
 * and callbacks directly, without an engine. Expected values follow from the elapsed share of the
 * duration, linear unless an ease is set.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/tween/TweenEngine.h"
#include "tests/engine/tween/TweenFixture.h"

using namespace engine;
using tween_test::Frames;
using tween_test::kFrame;

namespace {

struct Sprite {
  float alpha = 1.0f;
  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) { alpha = a; }
};

// Free functions for the setter and getter forms built from a function pointer and an object: the
// object comes first, and the setter receives its value by const reference.
void SetSpriteAlpha(Sprite& s, const float& a) { s.alpha = a; }
float SpriteAlpha(const Sprite& s) { return s.alpha; }

class Tweens : public ::testing::Test {
 protected:
  TweenEngine engine;
  float value = 0.0f;
  int completed = 0;

  // Makes a tween with a fixed start, so no getter is involved, and counts each completion in
  // completed. Tests compare that count to tell a completion from a plain kill.
  Tween ValueTo(float from, float to, float duration) {
    return engine.To(Setter<float>::Field(value), from, to, duration).OnComplete([this] { ++completed; });
  }
  Getter<float> Read() { return Getter<float>::Field(value); }
  Setter<float> Write() { return Setter<float>::Field(value); }
};

}  // namespace

TEST_F(Tweens, PlaysFromStartToEndAndCompletesOnce) {
  Tween t = ValueTo(0.0f, 10.0f, 1.0f);
  EXPECT_TRUE(t.IsValid());
  EXPECT_FLOAT_EQ(value, 0.0f);  // nothing is written before the first step

  Frames(engine, 30);
  EXPECT_NEAR(value, 5.0f, 1e-4f);
  EXPECT_NEAR(t.elapsed(), 0.5f, 1e-5f);
  EXPECT_EQ(completed, 0);

  Frames(engine, 30);
  EXPECT_FLOAT_EQ(value, 10.0f);  // exactly the end on the 60th frame of 1/60 s
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsValid());

  // Moves the value off the end by hand, so that a further write of 10 would show.
  value = -3.0f;
  Frames(engine, 10);
  EXPECT_FLOAT_EQ(value, -3.0f);  // a completed tween writes no more
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, StartValueIsReadWhenTheTweenStartsNotWhenItIsMade) {
  value = 1.0f;
  engine.To(Read(), Write(), 5.0f, 1.0f);
  value = 3.0f;
  engine.Step(0.5f, 0.5f);
  // Halfway from 3 to 5. Had the start been read when the tween was made, it would be halfway from
  // 1 to 5, which is 3.
  EXPECT_FLOAT_EQ(value, 4.0f);
}

TEST_F(Tweens, EaseShapesTheProgress) {
  ValueTo(0.0f, 10.0f, 1.0f).SetEase(Ease::OutQuad);
  engine.Step(0.5f, 0.5f);
  // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75 of the way.
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST(TweenEngineSettings, DefaultEaseAppliesToNewTweens) {
  TweenEngine engine(TweenSettings{500, 100, Ease::OutQuart});
  float v = 0.0f;
  engine.To(Setter<float>::Field(v), 0.0f, 10.0f, 1.0f);
  // The tween on v already exists and keeps OutQuart: 1 - 0.5^4 = 0.9375, so 9.375. Only the tween
  // on w, made afterwards, is linear.
  engine.SetDefaultEase(Ease::Linear);
  float w = 0.0f;
  engine.To(Setter<float>::Field(w), 0.0f, 10.0f, 1.0f);
  engine.Step(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(v, 9.375f);
  EXPECT_FLOAT_EQ(w, 5.0f);
}

TEST_F(Tweens, PauseHoldsTheTweenAndPlayResumesIt) {
  Tween t = ValueTo(0.0f, 10.0f, 1.0f);
  engine.Step(0.25f, 0.25f);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // Time spent paused is not caught up later: after Play the tween goes on from 0.25 s and reaches
  // 5, not 7.5.
  engine.Step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 2.5f);
  t.Play();
  engine.Step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(value, 5.0f);
}

TEST_F(Tweens, TimeScaleAndUnscaledTime) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  float fast = 0.0f;
  engine.To(Setter<float>::Field(scaled), 0.0f, 10.0f, 1.0f);
  engine.To(Setter<float>::Field(unscaled), 0.0f, 10.0f, 1.0f).SetUnscaled();
  engine.To(Setter<float>::Field(fast), 0.0f, 10.0f, 1.0f).SetTimeScale(2.0f);

  engine.Step(0.0f, 0.25f);  // the world's time scale is 0: only real time passes
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 2.5f);
  EXPECT_FLOAT_EQ(fast, 0.0f);

  // The unscaled tween has now seen 0.5 s of real time. The fast one has seen 0.25 s of scaled
  // time, doubled to 0.5 s, so its own scale multiplies the world's, and zero stayed zero above.
  engine.Step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(scaled, 2.5f);
  EXPECT_FLOAT_EQ(unscaled, 5.0f);
  EXPECT_FLOAT_EQ(fast, 5.0f);
}

TEST_F(Tweens, ByTweensOnOneValueAddUp) {
  value = 1.0f;
  engine.By(Read(), Write(), 2.0f, 1.0f);
  engine.By(Read(), Write(), 3.0f, 0.5f);
  engine.Step(0.5f, 0.5f);
  // The start 1, half of the first change of 2, and the whole 3 of the shorter tween.
  EXPECT_FLOAT_EQ(value, 1.0f + 1.0f + 3.0f);
  engine.Step(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 6.0f);

  // Whatever else changes the value meanwhile is kept.
  engine.By(Read(), Write(), 4.0f, 1.0f);
  engine.Step(0.5f, 0.5f);
  // Half of 4 has taken the value from 6 to 8. The outside 100 makes it 108, and the remaining 2
  // give 110.
  value += 100.0f;
  engine.Step(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(value, 110.0f);
}

TEST_F(Tweens, KillAndComplete) {
  // One way to end a tween at its midpoint, with the value and completion count it must leave. The
  // lambdas capture nothing, which lets them convert to the plain function pointer act.
  struct Case {
    const char* name;
    void (*act)(Tween&);
    float value;
    int completed;
  };
  const Case cases[] = {
      {"Kill", [](Tween& t) { t.Kill(); }, 5.0f, 0},
      {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10.0f, 1},
      {"Complete", [](Tween& t) { t.Complete(); }, 10.0f, 1},
  };
  for (const Case& c : cases) {
    // The cases share the fixture's value and counter, so both start afresh each time.
    value = 0.0f;
    completed = 0;
    Tween t = ValueTo(0.0f, 10.0f, 1.0f);
    engine.Step(0.5f, 0.5f);
    c.act(t);
    EXPECT_FALSE(t.IsValid()) << c.name;
    EXPECT_FLOAT_EQ(value, c.value) << c.name;
    EXPECT_EQ(completed, c.completed) << c.name;
    // This step would carry a surviving tween to its full second, so a late write or a second
    // callback would show here.
    engine.Step(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(value, c.value) << c.name << ": no writes after";
    EXPECT_EQ(completed, c.completed) << c.name;
  }
}

TEST_F(Tweens, CompletingATweenThatNeverStartedReadsItsStartFirst) {
  value = 2.0f;
  Tween t = engine.To(Read(), Write(), 8.0f, 1.0f).OnComplete([this] { ++completed; });
  // No step has run, so the tween has not started. Completing it must still write the end value
  // and fire the callback, once.
  t.Complete();
  EXPECT_FLOAT_EQ(value, 8.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, StaleHandlesAreHarmlessEvenAfterTheSlotIsReused) {
  Tween old = ValueTo(0.0f, 10.0f, 1.0f);
  old.Kill();
  float other = 0.0f;
  // The new tween may occupy the old one's storage, so a handle must tell them apart by more than
  // its position. Otherwise the calls below would act on fresh.
  Tween fresh = engine.To(Setter<float>::Field(other), 0.0f, 10.0f, 1.0f);  // takes the freed slot

  old.Kill();
  old.Complete();
  old.Pause();
  // The setters can still be chained on a stale handle. If they reached fresh, a time scale of 5
  // would turn the 0.5 s step into 2.5 s and finish it.
  old.SetEase(Ease::InBounce).SetTimeScale(5.0f).OnComplete([this] { ++completed; });
  EXPECT_FALSE(old.IsValid());
  EXPECT_FALSE(old.IsPlaying());
  EXPECT_EQ(old.duration(), 0.0f);
  EXPECT_NE(old, fresh);

  engine.Step(0.5f, 0.5f);
  EXPECT_TRUE(fresh.IsValid());
  EXPECT_FLOAT_EQ(other, 5.0f);  // neither eased nor sped up by the stale handle
  EXPECT_EQ(completed, 0);
  Tween().Kill();  // a default handle is stale too
}

TEST_F(Tweens, ZeroDurationCompletesAtTheFirstStep) {
  ValueTo(0.0f, 5.0f, 0.0f);
  // Even a step of no time starts and finishes the tween, so progress can't be a plain division by
  // the duration.
  engine.Step(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, TweensMadeDuringAStepStartAtTheNext) {
  float later = -1.0f;
  // The first tween has no duration, so its callback runs inside the first step and creates the
  // second tween while the engine is still stepping.
  engine.To(Setter<float>::Field(value), 0.0f, 1.0f, 0.0f).OnComplete([&] {
    engine.To(Setter<float>::Field(later), 0.0f, 1.0f, 1.0f);
  });
  engine.Step(0.5f, 0.5f);
  // Still untouched: not even the start value 0 has been written. The next step then gives the new
  // tween its own 0.5 s and nothing from the step that created it.
  EXPECT_FLOAT_EQ(later, -1.0f);
  engine.Step(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(later, 0.5f);
}

TEST_F(Tweens, BadArgumentsAreRefusedWithTheirReason) {
  // Caught by hand rather than with EXPECT_THROW because the message matters: it must name the
  // call and the rejected value.
  try {
    engine.To(Write(), 0.0f, 1.0f, -1.0f);
    FAIL() << "negative duration accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("TweenEngine::To"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("-1"), std::string::npos) << e.what();
  }
  EXPECT_THROW(engine.To(Setter<float>(), 0.0f, 1.0f, 1.0f), std::invalid_argument);
  EXPECT_THROW(engine.By(Getter<float>(), Write(), 1.0f, 1.0f), std::invalid_argument);
  EXPECT_THROW(ValueTo(0.0f, 1.0f, 1.0f).SetTimeScale(-1.0f), std::invalid_argument);
  EXPECT_THROW(engine.Shake(Getter<Vector3>(), Setter<Vector3>(), 1.0f, {}), std::invalid_argument);
}

TEST_F(Tweens, KillTargetStopsWritesToThatObjectOnly) {
  float a = 0.0f;
  float b = 0.0f;
  engine.To(Setter<float>::Field(a), 0.0f, 1.0f, 1.0f);
  engine.To(Setter<float>::Field(b), 0.0f, 1.0f, 1.0f);
  int killed = 0;
  Sequence s = engine.CreateSequence();
  s.Append(engine.To(Setter<float>::Field(a), 0.0f, 1.0f, 1.0f)).OnKill([&] { ++killed; });

  // Counts the two tweens on a, not the sequence that holds one of them. Losing that member ends
  // the whole sequence, and its OnKill fires once.
  EXPECT_EQ(engine.KillTarget(&a), 2);
  EXPECT_FALSE(s.IsValid());
  EXPECT_EQ(killed, 1);
  engine.Step(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(a, 0.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  // Null matches nothing, although the tween on b is still live.
  EXPECT_EQ(engine.KillTarget(nullptr), 0);
}

TEST_F(Tweens, EveryValueTypeInterpolates) {
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Color color;
  Quaternion rotation;
  engine.To(Setter<Vector2>::Field(v2), Vector2{0, 0}, Vector2{2, 4}, 1.0f);
  engine.To(Setter<Vector3>::Field(v3), Vector3{0, 0, 0}, Vector3{2, 4, 6}, 1.0f);
  engine.To(Setter<Vector4>::Field(v4), Vector4{0, 0, 0, 0}, Vector4{2, 4, 6, 8}, 1.0f);
  engine.To(Setter<Color>::Field(color), Color::Clear(), Color::White(), 1.0f);
  engine.To(Setter<Quaternion>::Field(rotation), Quaternion::Identity(), Quaternion::Euler(0, 90, 0), 1.0f);
  engine.Step(0.5f, 0.5f);
  // Halves of these values are exact in binary floats, so equality needs no tolerance. The
  // rotation goes through trigonometry and is compared by angle.
  EXPECT_EQ(v2, (Vector2{1, 2}));
  EXPECT_EQ(v3, (Vector3{1, 2, 3}));
  EXPECT_EQ(v4, (Vector4{1, 2, 3, 4}));
  EXPECT_EQ(color, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_LT(tween_test::DegreesBetween(rotation, Quaternion::Euler(0, 45, 0)), 0.01f);
}

TEST(TweenSetters, EveryFormWritesAndReadsItsObject) {
  Sprite sprite;
  float field = 0.0f;
  float* far = &field;
  // A pointer and two floats, 16 bytes where pointers take 8, to try a callable larger than the
  // single pointer captured above it.
  struct Wide {
    float* target;
    float scale;
    float offset;
  } wide{&field, 2.0f, 1.0f};

  Setter<float>::Member<&Sprite::SetAlpha>(sprite)(0.25f);
  EXPECT_EQ(sprite.alpha, 0.25f);
  Setter<float>(&SetSpriteAlpha, sprite)(0.5f);
  EXPECT_EQ(sprite.alpha, 0.5f);
  Setter<float>::Field(field)(3.0f);
  EXPECT_EQ(field, 3.0f);
  Setter<float>([far](float v) { *far = v + 1.0f; })(3.0f);  // 8 bytes: stored in the hot word
  EXPECT_EQ(field, 4.0f);
  // 3 * 2 + 1 = 7, written through the copied pointer to field.
  Setter<float>([wide](float v) { *wide.target = v * wide.scale + wide.offset; })(3.0f);  // 16 bytes
  EXPECT_EQ(field, 7.0f);

  // The getters read what the setters above left behind: 0.5 from the function pointer form and 7
  // from the wide lambda, so the order of these blocks matters.
  EXPECT_EQ(Getter<float>::Member<&Sprite::GetAlpha>(sprite)(), 0.5f);
  EXPECT_EQ(Getter<float>(&SpriteAlpha, sprite)(), 0.5f);
  EXPECT_EQ(Getter<float>::Field(field)(), 7.0f);
  EXPECT_EQ(Getter<float>([far] { return *far * 2.0f; })(), 14.0f);

  EXPECT_EQ(Setter<float>::Member<&Sprite::SetAlpha>(sprite).target(), &sprite);
  // A lambda names no object, so its target is null even though it captures a pointer to field.
  EXPECT_EQ(Setter<float>([far](float) {}).target(), nullptr);
}

TEST(TweenCallback, StoresCallablesInlineAndMovesThem) {
  int calls = 0;
  Callback a([&calls] { ++calls; });
  // The callable refers to calls by reference, so the count goes on working from its new place in
  // b.
  Callback b(std::move(a));
  EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
  b();
  b();
  EXPECT_EQ(calls, 2);

  std::function<void()> none;
  // An empty std::function must give an empty Callback. Wrapped as an ordinary callable it would
  // look usable and throw when called.
  EXPECT_FALSE(Callback(none));
  std::function<void()> some = [&calls] { calls += 10; };
  Callback c(some);
  c();
  EXPECT_EQ(calls, 12);
  Callback empty(nullptr);
  empty();  // nothing
}
