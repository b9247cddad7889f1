/*
 * Checks that seeding makes the random sequence repeatable and that integer ranges exclude their
 * upper bound while float ranges may reach it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace engine;

TEST(Random, TheSameSeedReplaysTheSameSequence) {
  Random::Seed(1234);
  std::vector<std::uint32_t> first;
  for (int i = 0; i < 16; ++i) first.push_back(Random::NextUInt());
  Random::Seed(1234);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Random::NextUInt(), first[static_cast<size_t>(i)]);
  Random::Seed(1235);
  EXPECT_NE(Random::NextUInt(), first[0]);
}

TEST(Random, RangesStayInsideTheirBounds) {
  Random::Seed(7);
  bool sawMin = false, sawMaxMinusOne = false;
  // With seven possible integers, this many draws makes missing either end by chance practically
  // impossible.
  for (int i = 0; i < 10000; ++i) {
    const int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    sawMin |= v == -3;
    sawMaxMinusOne |= v == 3;
    const float f = Random::Range(2.0f, 5.0f);
    ASSERT_GE(f, 2.0f);
    ASSERT_LE(f, 5.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_TRUE(sawMaxMinusOne);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
}
