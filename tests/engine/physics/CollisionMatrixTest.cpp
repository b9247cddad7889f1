/*
 * Checks that switching off a layer pair works in both directions, can be undone and refuses
 * layers outside 0 to 31.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/physics/CollisionMatrix.h"

using engine::CollisionMatrix;
using engine::LayerBit;

TEST(CollisionMatrix, EveryPairCollidesUntilToldOtherwiseBothWays) {
  CollisionMatrix m;
  EXPECT_TRUE(m.Collides(0, 31));
  m.SetCollides(9, 10, false);
  EXPECT_FALSE(m.Collides(9, 10));
  EXPECT_FALSE(m.Collides(10, 9));
  EXPECT_TRUE(m.Collides(9, 9));
  // Only bit 10 is cleared; the layer still collides with itself and the others.
  EXPECT_EQ(m.CollisionMask(9), ~LayerBit(10));
  m.SetCollides(10, 9, true);
  EXPECT_EQ(m, CollisionMatrix{});
  EXPECT_THROW(m.SetCollides(-1, 0, false), std::out_of_range);
  EXPECT_THROW((void)m.Collides(0, 32), std::out_of_range);
}
