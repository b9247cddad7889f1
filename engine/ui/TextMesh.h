#pragma once
// engine::TextMesh — text placed in the 3-D world (not on a canvas): the string, font, colour and
// how it sits about the object's origin. uirender's
// WorldGraphicsRenderer lays out and draws the glyphs.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

enum class TextAlignment : std::uint8_t { Left, Center, Right };

class TextMesh : public Component {
 public:
  TextMesh() = default;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::string& font() const { return font_; }
  void SetFont(std::string font);
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  /// Font size in points (0: the font's own size).
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  /// World units per font unit: the text's scale.
  float characterSize() const { return characterSize_; }
  void SetCharacterSize(float size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  /// Which point of the text block sits on the object's origin.
  TextAnchor anchor() const { return anchor_; }
  void SetAnchor(TextAnchor anchor);
  /// How lines line up with each other.
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment alignment);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  /// Depth offset in world units, for drawing in front of what it labels.
  float offsetZ() const { return offsetZ_; }
  void SetOffsetZ(float offset);
  bool richText() const { return richText_; }
  void SetRichText(bool value);

  /// As Text::GetRuns.
  void GetRuns(std::string& plain, std::vector<TextRun>& runs) const;
  /// Grows with every change the renderer must follow.
  std::uint32_t version() const { return version_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  bool ReceivesFrameCalls() const override { return false; }

 private:
  std::string text_;
  std::string font_;
  Color color_ = Color::White();
  int fontSize_ = 0;
  float characterSize_ = 1.0f;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  float lineSpacing_ = 1.0f;
  float offsetZ_ = 0.0f;
  bool richText_ = true;
  std::uint32_t version_ = 1;
};

}  // namespace engine
