#pragma once
// Golden images: a rendered frame compared with a PNG kept in the source tree, with a tolerance
// (software rasterisers of different versions round a little differently).
//
//   EXPECT_TRUE(MatchesGolden(device->ReadPixels(nullptr), "tests/game/character/golden/x.png"));
//
// A channel may differ by `tolerance` (0..255); at most `allowedShare` of the pixels may differ
// by more. On a mismatch the frame and a difference picture are written to
// <build>/test-output/golden/ to look at. With ORVANE_UPDATE_GOLDEN=1 in the environment the
// golden file is (re)written from the frame instead, and the check passes.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/Bitmap.h"

namespace orvane::test {

/// `golden` is relative to the source tree.
::testing::AssertionResult MatchesGolden(const engine::Bitmap& frame, const std::string& golden, int tolerance = 12,
                                         double allowedShare = 0.01);

}  // namespace orvane::test
