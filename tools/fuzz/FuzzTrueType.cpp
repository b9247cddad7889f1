// The font atlas on arbitrary bytes as a TrueType file: glyphs that lie inside the atlas and
// text that measures and lays out, or a std::runtime_error naming the file. A crash, a leak or
// any other exception is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/render/FontAtlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const engine::FontAtlas font =
        engine::FontAtlas::FromMemory(std::vector<std::uint8_t>(data, data + size), 16.0f, "fuzz.ttf", 128);
    (void)font.MeasureWidth("AVAWAY To 0123 \xC3\xA9\xC3\xBF");
    (void)font.Kerning(U'A', U'V');
    if (font.texture().width() != 128) std::abort();
  } catch (const std::runtime_error& e) {
    if (std::string_view(e.what()).find("fuzz.ttf") == std::string_view::npos) std::abort();
  }
  return 0;
}
