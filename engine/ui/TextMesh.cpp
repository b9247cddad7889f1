/*
 * Keeps the settings of a text placed in the world and splits its string into styled runs on
 * request. Enabling registers the component with WorldGraphics and disabling removes it. Changes
 * are signalled only by a growing version number, so a reader has to compare it with the one it
 * last used.
 */
#include "engine/ui/TextMesh.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/WorldGraphics.h"

namespace engine {

void TextMesh::OnEnable() { WorldGraphics::Add(this); }
void TextMesh::OnDisable() { WorldGraphics::Remove(this); }

void TextMesh::SetText(std::string text) {
  // An equal string keeps the version, so repeating the same text does not look like a change.
  if (text_ == text) return;
  text_ = std::move(text);
  ++version_;
}

void TextMesh::SetFont(std::string font) {
  font_ = std::move(font);
  ++version_;
}

void TextMesh::SetColor(const Color& color) {
  if (color_ == color) return;
  color_ = color;
  ++version_;
}

void TextMesh::SetFontSize(int size) {
  // Zero passes here, unlike in Text::SetFontSize, because it selects the font's own size. A
  // refused value alters neither the size nor the version.
  if (size < 0) {
    throw std::invalid_argument("TextMesh on \"" + gameObject().name() + "\": font size " + std::to_string(size) +
                                " is negative");
  }
  fontSize_ = size;
  ++version_;
}

void TextMesh::SetCharacterSize(float size) {
  characterSize_ = size;
  ++version_;
}

void TextMesh::SetFontStyle(FontStyle style) {
  fontStyle_ = style;
  ++version_;
}

void TextMesh::SetAnchor(TextAnchor anchor) {
  anchor_ = anchor;
  ++version_;
}

void TextMesh::SetAlignment(TextAlignment alignment) {
  alignment_ = alignment;
  ++version_;
}

void TextMesh::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  ++version_;
}

void TextMesh::SetOffsetZ(float offset) {
  offsetZ_ = offset;
  ++version_;
}

void TextMesh::SetRichText(bool value) {
  richText_ = value;
  ++version_;
}

void TextMesh::GetRuns(std::string& plain, std::vector<TextRun>& runs) const {
  // A font size of 0 goes into the base style unchanged, so whoever reads the runs must resolve it
  // to a real size.
  const TextStyle base{color_, fontSize_, fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic,
                       fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic};
  if (richText_) {
    RichText::Parse(text_, base, plain, runs);
    return;
  }
  plain = text_;
  runs.clear();
  // One run covers every byte: "Hello" gives begin 0 and length 5.
  if (!plain.empty()) runs.push_back({0, static_cast<std::uint32_t>(plain.size()), base});
}

}  // namespace engine
