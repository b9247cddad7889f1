/*
 * Checks that the tween and sequence pools start with the promised room, grow when more are alive
 * than were reserved, and keep a capacity once they have it. The first test also plays its 700
 * tweens to the end, so growth has to leave those already stored intact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/TweenEngine.h"

using namespace engine;

TEST(TweenCapacity, ReservedUpFrontAndGrowsOnlyPastIt) {
  TweenEngine engine;
  EXPECT_GE(engine.tweenCapacity(), 500u);
  EXPECT_GE(engine.sequenceCapacity(), 100u);
  const std::uint32_t reserved = engine.tweenCapacity();

  // More alive at once than reserved: the pools grow, and every tween still plays correctly.
  std::vector<float> values(700, 0.0f);
  for (std::size_t i = 0; i < 550; ++i) engine.To(Setter<float>::Field(values[i]), 0.0f, 1.0f, 1.0f);
  for (std::size_t i = 550; i < 700; ++i)
    engine.CreateSequence().AppendInterval(0.5f).Append(engine.To(Setter<float>::Field(values[i]), 0.0f, 1.0f, 0.5f));
  EXPECT_GT(engine.tweenCapacity(), reserved);
  EXPECT_GE(engine.sequenceCapacity(), 150u);
  EXPECT_EQ(engine.liveTweenCount(), 700u);
  EXPECT_EQ(engine.liveSequenceCount(), 150u);

  // At 0.75 s the plain tweens stand at 0.75. Those in sequences waited 0.5 s and are 0.25 s into
  // a 0.5 s tween, so they stand at 0.5.
  engine.Step(0.75f, 0.75f);
  EXPECT_FLOAT_EQ(values[0], 0.75f);
  EXPECT_FLOAT_EQ(values[549], 0.75f);
  EXPECT_FLOAT_EQ(values[550], 0.5f);
  EXPECT_FLOAT_EQ(values[699], 0.5f);
  engine.Step(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(values[699], 1.0f);
  EXPECT_EQ(engine.liveTweenCount(), 0u);
  EXPECT_EQ(engine.liveSequenceCount(), 0u);
}

TEST(TweenCapacity, ReserveNeverShrinks) {
  TweenEngine engine(TweenSettings{10, 10});
  EXPECT_GE(engine.tweenCapacity(), 10u);
  engine.Reserve(2000, 300);
  EXPECT_GE(engine.tweenCapacity(), 2000u);
  EXPECT_GE(engine.sequenceCapacity(), 300u);
  engine.Reserve(1, 1);
  EXPECT_GE(engine.tweenCapacity(), 2000u);
}
