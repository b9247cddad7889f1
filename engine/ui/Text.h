#pragma once
// engine::Text — a string drawn in the object's rectangle with a font: colour, size, style,
// alignment, line spacing, what happens to lines that do not fit, and optional rich-text markup
// (see RichText.h). Glyph layout belongs to the font atlas of the renderer; this holds what it
// needs and splits the string into styled runs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class FieldVisitor;

enum class HorizontalWrapMode : std::uint8_t { Wrap, Overflow };
enum class VerticalWrapMode : std::uint8_t { Truncate, Overflow };

class Text : public Graphic {
 public:
  Text() = default;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  /// The font's name in the resource store; empty for the default font.
  const std::string& font() const { return font_; }
  void SetFont(std::string font);
  /// In canvas units; std::invalid_argument unless positive.
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);
  /// Multiplies the font's line height.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  /// Whether markup in the text is interpreted (true by default).
  bool richText() const { return richText_; }
  void SetRichText(bool value);
  /// Wrap: lines break at the rectangle's width; Overflow: they run past it.
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode mode);
  /// Truncate: lines below the rectangle are not drawn; Overflow: they are.
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode mode);

  /// The style of unmarked text: the colour, size and font style above.
  TextStyle baseStyle() const;
  /// Replaces `plain` and `runs` with the text to draw and its styled runs (markup removed when
  /// richText, else the whole text in the base style).
  void GetRuns(std::string& plain, std::vector<TextRun>& runs) const;

  /// Text geometry needs the font atlas: the renderer builds it. This leaves `mesh` empty.
  void PopulateMesh(UIMesh& mesh, const Color& color) const override;

  /// The template fields (UIComponents.cpp): the Graphic's, then text, font and layout
  /// settings. AfterLoad checks the font size as SetFontSize does.
  static void VisitFields(FieldVisitor& visitor, Text& text);
  static void AfterLoad(Text& text);

 private:
  std::string text_;
  std::string font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  bool richText_ = true;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

}  // namespace engine
