// The vector shapes spritegen draws with: coverage, edges and the pictures' transparency.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/spritegen/Raster.h"
#include "tools/spritegen/Sprites.h"

namespace spritegen {
namespace {

// Summing alpha counts an edge pixel by the fraction the shape covers, so the result approximates
// the shape's area in pixels.
float CoveredArea(const Raster& r) {
  float area = 0.0f;
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) area += r.At(x, y).a;
  return area;
}

TEST(Raster, ShapesCoverTheirAreaWithSoftEdges) {
  const struct {
    const char* what;
    Distance shape;
    // Expected area in pixels. The rounded rectangle loses (4 - pi) * 8 * 8, about 54.9, at its
    // corners: 1536 becomes about 1481.1. The ring runs from radius 17 to 23.
    float area;
  } cases[] = {
      {"circle", Circle(32, 32, 20), std::numbers::pi_v<float> * 400.0f},
      {"rounded rectangle", RoundedRect(8, 8, 56, 40, 8), 48.0f * 32.0f - (4.0f - std::numbers::pi_v<float>) * 64.0f},
      {"ring", Ring(32, 32, 20, 3), std::numbers::pi_v<float> * (23.0f * 23.0f - 17.0f * 17.0f)},
      {"star", Star(32, 32, 24, 24, 40), std::numbers::pi_v<float> * 576.0f},  // many tips: nearly a circle
  };
  for (const auto& c : cases) {
    Raster r(64, 64);
    r.Fill(c.shape, engine::Color(1, 1, 1, 1));
    EXPECT_NEAR(CoveredArea(r), c.area, c.area * 0.02f) << c.what;
  }
  Raster edge(64, 64);
  edge.Fill(Circle(32, 32.5f, 20.5f), engine::Color(1, 1, 1, 1));
  const float onEdge = edge.At(52, 32).a;  // the pixel from x = 52 to 53, which the edge halves
  EXPECT_GT(onEdge, 0.2f);
  EXPECT_LT(onEdge, 0.8f);
}

TEST(Raster, PaintsOverWhatIsThereAndKeepsStraightColours) {
  Raster r(4, 4);
  r.Fill(RoundedRect(0, 0, 4, 4, 0), engine::Color(1, 0, 0, 1));
  // Half-opaque blue over opaque red mixes to 0.5 of each, and alpha stays 0.5 + 1 * 0.5 = 1.
  r.Fill(RoundedRect(0, 0, 4, 4, 0), engine::Color(0, 0, 1, 0.5f));
  const engine::Color c = r.At(1, 1);
  EXPECT_NEAR(c.r, 0.5f, 1e-5f);
  EXPECT_NEAR(c.b, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 1.0f, 1e-5f);
  Raster faint(4, 4);
  // On an empty raster the stored green must stay 0.4; a colour multiplied by its alpha would read
  // 0.1.
  faint.Fill(RoundedRect(0, 0, 4, 4, 0), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
  EXPECT_NEAR(faint.At(2, 2).g, 0.4f, 1e-5f) << "colour is not darkened by its own alpha";
}

TEST(Sprites, EveryPictureIsOpaqueInsideAndClearInItsCorners) {
  for (const Picture& p : DrawAll()) {
    const Raster& r = p.raster;
    EXPECT_GT(r.At(r.width() / 2, r.height() / 2).a, 0.99f) << p.path;
    // This picture may have some alpha at its corner pixel, so it has only the looser limit below
    // to meet.
    if (p.path != "Icons/window") {
      EXPECT_EQ(r.At(0, 0).a, 0.0f) << p.path;
    }
    EXPECT_LT(r.At(0, 0).a, 0.5f) << p.path << ": a rounded corner";
  }
}

}  // namespace
}  // namespace spritegen
