#include "engine/ui/RichText.h"

#include <array>
#include <charconv>
#include <utility>

namespace engine::RichText {
namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Color, Size };

struct Tag {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past '>'
  TagKind kind = TagKind::Bold;
  bool closing = false;
  bool matched = false;
  Color color;
  int size = 0;
};

struct NamedColor {
  std::string_view name;
  Color color;
};

constexpr std::array<NamedColor, 21> kNamedColors{{
    {"aqua", {0.0f, 1.0f, 1.0f}},          {"black", {0.0f, 0.0f, 0.0f}},
    {"blue", {0.0f, 0.0f, 1.0f}},          {"brown", {0.647f, 0.165f, 0.165f}},
    {"cyan", {0.0f, 1.0f, 1.0f}},          {"darkblue", {0.0f, 0.0f, 0.627f}},
    {"fuchsia", {1.0f, 0.0f, 1.0f}},       {"green", {0.0f, 0.502f, 0.0f}},
    {"grey", {0.502f, 0.502f, 0.502f}},    {"lightblue", {0.678f, 0.847f, 0.902f}},
    {"lime", {0.0f, 1.0f, 0.0f}},          {"magenta", {1.0f, 0.0f, 1.0f}},
    {"maroon", {0.502f, 0.0f, 0.0f}},      {"navy", {0.0f, 0.0f, 0.502f}},
    {"olive", {0.502f, 0.502f, 0.0f}},     {"orange", {1.0f, 0.647f, 0.0f}},
    {"purple", {0.502f, 0.0f, 0.502f}},    {"red", {1.0f, 0.0f, 0.0f}},
    {"silver", {0.753f, 0.753f, 0.753f}},  {"white", {1.0f, 1.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f}},
}};

// Reads the tag starting at source[at] == '<'; false when it is not markup.
bool ReadTag(std::string_view source, std::size_t at, Tag& tag) {
  const std::size_t close = source.find('>', at + 1);
  if (close == std::string_view::npos) return false;
  std::string_view body = source.substr(at + 1, close - at - 1);
  tag = Tag{};
  tag.begin = at;
  tag.end = close + 1;
  if (!body.empty() && body.front() == '/') {
    tag.closing = true;
    body.remove_prefix(1);
  }
  std::string_view value;
  if (const std::size_t eq = body.find('='); eq != std::string_view::npos) {
    value = body.substr(eq + 1);
    body = body.substr(0, eq);
    if (tag.closing) return false;
  }
  if (body == "b" || body == "i") {
    if (!value.empty()) return false;
    tag.kind = body == "b" ? TagKind::Bold : TagKind::Italic;
    return true;
  }
  if (body == "color") {
    tag.kind = TagKind::Color;
    if (tag.closing) return true;
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
      if (value.size() != 7 && value.size() != 9) return false;
      char hex[10] = {};  // on the stack: texts are parsed every frame
      value.copy(hex, value.size());
      return Color::TryParseHex(hex, tag.color);
    }
    return TryNamedColor(value, tag.color);
  }
  if (body == "size") {
    tag.kind = TagKind::Size;
    if (tag.closing) return true;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tag.size);
    return error == std::errc{} && end == value.data() + value.size() && tag.size > 0;
  }
  return false;
}

void Append(std::string_view piece, const TextStyle& style, std::string& plain, std::vector<TextRun>& runs) {
  if (piece.empty()) return;
  const auto begin = static_cast<std::uint32_t>(plain.size());
  plain.append(piece);
  if (!runs.empty() && runs.back().style == style && runs.back().begin + runs.back().length == begin) {
    runs.back().length += static_cast<std::uint32_t>(piece.size());
  } else {
    runs.push_back({begin, static_cast<std::uint32_t>(piece.size()), style});
  }
}

}  // namespace

bool TryNamedColor(std::string_view name, Color& out) {
  for (const NamedColor& c : kNamedColors) {
    if (c.name == name) {
      out = c.color;
      return true;
    }
  }
  return false;
}

void Parse(std::string_view source, const TextStyle& base, std::string& plain, std::vector<TextRun>& runs) {
  plain.clear();
  runs.clear();

  // Scratch kept from call to call, so that texts parsed every frame (by the renderer) do not
  // allocate once the lists have grown.
  thread_local std::vector<Tag> tags;
  thread_local std::vector<std::size_t> open;
  thread_local std::vector<TextStyle> styles;
  tags.clear();
  open.clear();
  styles.clear();

  // Pass 1: find the tags and pair each closing tag with the innermost open tag of its kind.
  for (std::size_t i = source.find('<'); i != std::string_view::npos; i = source.find('<', i + 1)) {
    Tag tag;
    if (!ReadTag(source, i, tag)) continue;
    if (!tag.closing) {
      open.push_back(tags.size());
      tags.push_back(tag);
      i = tag.end - 1;
      continue;
    }
    // Open tags inside the one it closes that are still open cross it: they stay text, which
    // keeps the matched tags properly nested.
    std::size_t depth = open.size();
    while (depth > 0 && tags[open[depth - 1]].kind != tag.kind) --depth;
    if (depth > 0) {
      tags[open[depth - 1]].matched = true;
      open.resize(depth - 1);
      tag.matched = true;
      tags.push_back(tag);
      i = tag.end - 1;
    }
    // A closing tag that closes nothing open stays as text.
  }

  // Pass 2: emit the text between matched tags in the style of the enclosing ones.
  styles.push_back(base);
  std::size_t cursor = 0;
  for (const Tag& tag : tags) {
    if (!tag.matched) continue;
    Append(source.substr(cursor, tag.begin - cursor), styles.back(), plain, runs);
    cursor = tag.end;
    if (tag.closing) {
      styles.pop_back();
      continue;
    }
    TextStyle s = styles.back();
    switch (tag.kind) {
      case TagKind::Bold: s.bold = true; break;
      case TagKind::Italic: s.italic = true; break;
      case TagKind::Color: s.color = tag.color; break;
      case TagKind::Size: s.size = tag.size; break;
    }
    styles.push_back(s);
  }
  Append(source.substr(cursor), styles.back(), plain, runs);
}

}  // namespace engine::RichText
