#pragma once
// The rich-text markup texts may carry: <b>…</b>, <i>…</i>, <color=#RRGGBB[AA]>…</color> or
// <color=name>…</color>, and <size=N>…</size>. Tags nest. A tag without its partner, an unknown
// tag or a malformed value is not markup: it stays in the text as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct TextStyle {
  Color color = Color::White();
  int size = 14;
  bool bold = false;
  bool italic = false;
  constexpr bool operator==(const TextStyle&) const = default;
};

/// A piece of the plain text drawn in one style.
struct TextRun {
  std::uint32_t begin = 0;   ///< byte offset into the plain text
  std::uint32_t length = 0;  ///< bytes
  TextStyle style;
};

namespace RichText {

/// Splits `source` into `plain` (the markup removed) and `runs` covering it in order, each in the
/// style `base` modified by the tags around it. Both outputs are replaced; adjacent pieces of the
/// same style are one run; an empty text gives no runs.
void Parse(std::string_view source, const TextStyle& base, std::string& plain, std::vector<TextRun>& runs);

/// The colour of a named colour of the markup ("red", "white", …); false for an unknown name.
bool TryNamedColor(std::string_view name, Color& out);

}  // namespace RichText
}  // namespace engine
