/*
 * Decides whether a frame is close enough to a stored PNG and puts the reason for a failure in the
 * returned result. Update mode returns before the stored file is read, so it also works when there
 * is none yet. Otherwise one pass over the pixels both counts the differences and paints the
 * difference picture, which is saved only when too many pixels are off.
 */
#include "tests/golden/GoldenImage.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/render/PngReader.h"

namespace orvane::test {

::testing::AssertionResult MatchesGolden(const engine::Bitmap& frame, const std::string& golden, int tolerance, double allowedShare) {
  const std::filesystem::path file = std::filesystem::path(ORVANE_SOURCE_DIR) / golden;
  const char* update = std::getenv("ORVANE_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    frame.WritePng(file);
    return ::testing::AssertionSuccess() << "rewrote " << golden;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return ::testing::AssertionFailure() << "no golden image " << golden << " (run with ORVANE_UPDATE_GOLDEN=1 to make it)";
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const engine::DecodedImage expected = engine::DecodePng(bytes, golden);
  const std::filesystem::path out = std::filesystem::path(ORVANE_BINARY_DIR) / "test-output/golden";
  const std::string stem = file.stem().string();
  // The loop below indexes both images with the frame's offsets, so unequal sizes must return
  // here.
  if (expected.width != frame.width || expected.height != frame.height) {
    frame.WritePng(out / (stem + ".actual.png"));
    return ::testing::AssertionFailure() << golden << " is " << expected.width << "x" << expected.height << ", the frame "
                                         << frame.width << "x" << frame.height;
  }
  engine::Bitmap diff = frame;
  std::size_t off = 0;
  int worst = 0;
  for (std::size_t p = 0; p + 3 < frame.rgba.size(); p += 4) {
    int d = 0;
    // The largest of the red, green and blue differences stands for the pixel; alpha is not
    // compared. At a tolerance of 12, a difference of 12 passes and 13 counts as off.
    for (std::size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(int(frame.rgba[p + c]) - int(expected.rgba[p + c])));
    worst = std::max(worst, d);
    const bool bad = d > tolerance;
    off += bad ? 1 : 0;
    // Bad pixels get full red over a frame dimmed to a quarter.
    diff.rgba[p] = bad ? 255 : static_cast<std::uint8_t>(frame.rgba[p] / 4);
    diff.rgba[p + 1] = static_cast<std::uint8_t>(frame.rgba[p + 1] / 4);
    diff.rgba[p + 2] = static_cast<std::uint8_t>(frame.rgba[p + 2] / 4);
    diff.rgba[p + 3] = 255;
  }
  const std::size_t pixels = frame.rgba.size() / 4;
  // At a share of 0.01, a 160 by 160 frame may have 256 pixels off; 257 fail.
  if (static_cast<double>(off) <= allowedShare * static_cast<double>(pixels)) return ::testing::AssertionSuccess();
  frame.WritePng(out / (stem + ".actual.png"));
  diff.WritePng(out / (stem + ".diff.png"));
  return ::testing::AssertionFailure() << golden << ": " << off << " of " << pixels << " pixels differ by more than " << tolerance
                                       << " (worst " << worst << "); the frame and the differences are in " << out.string();
}

}  // namespace orvane::test
