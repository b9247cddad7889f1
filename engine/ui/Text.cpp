/*
 * Holds the settings of a text graphic and hands out its content as plain text with styled runs.
 * Setters report changes through MarkChanged. Runs are computed on request from the current
 * settings, either by the markup parser or as one run over the whole string.
 */
#include "engine/ui/Text.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/UIMesh.h"

namespace engine {

void Text::SetText(std::string text) {
  // An equal string returns before MarkChanged, so assigning the same text every frame marks
  // nothing.
  if (text_ == text) return;
  text_ = std::move(text);
  MarkChanged();
}

void Text::SetFont(std::string font) {
  font_ = std::move(font);
  MarkChanged();
}

void Text::SetFontSize(int size) {
  // Checked before the assignment, so a refused size leaves the old one in place.
  if (size <= 0) {
    throw std::invalid_argument("Text on \"" + gameObject().name() + "\": font size " + std::to_string(size) +
                                " must be positive");
  }
  fontSize_ = size;
  MarkChanged();
}

void Text::SetFontStyle(FontStyle style) {
  fontStyle_ = style;
  MarkChanged();
}

void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  MarkChanged();
}

void Text::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  MarkChanged();
}

void Text::SetRichText(bool value) {
  richText_ = value;
  MarkChanged();
}

void Text::SetHorizontalOverflow(HorizontalWrapMode mode) {
  horizontalOverflow_ = mode;
  MarkChanged();
}

void Text::SetVerticalOverflow(VerticalWrapMode mode) {
  verticalOverflow_ = mode;
  MarkChanged();
}

TextStyle Text::baseStyle() const {
  // BoldAndItalic sets both flags, which lets markup change one without touching the other.
  return {color(), fontSize_, fontStyle_ == FontStyle::Bold || fontStyle_ == FontStyle::BoldAndItalic,
          fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic};
}

void Text::GetRuns(std::string& plain, std::vector<TextRun>& runs) const {
  if (richText_) {
    RichText::Parse(text_, baseStyle(), plain, runs);
    return;
  }
  plain = text_;
  runs.clear();
  // The length counts bytes, not characters: a lone "é" in UTF-8 gives a run of 2. An empty text
  // gives no run, the same result as from the parser.
  if (!plain.empty()) runs.push_back({0, static_cast<std::uint32_t>(plain.size()), baseStyle()});
}

void Text::PopulateMesh(UIMesh& mesh, const Color& /*color*/) const { mesh.Clear(); }

}  // namespace engine
