#pragma once
// Orvane::Entities::Text — an entity that shows a string on its UI text (else its text mesh),
// optionally built from a template with numbered places:
//
//   text.SetText("Level {0}");   // the template, shown as it is
//   text.SetData({5});           // "Level 5"; the template stays, so
//   text.SetData({6});           // "Level 6"
//
// SetData replaces each "{i}" (i = 0, 1, …) by the i-th parameter, integers in decimal. The
// template is read once from left to right, so a parameter that itself contains "{1}" is shown
// as it is; a place with no parameter stays as written.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "framework/entities/Node.h"

namespace Orvane::Entities {

class Text : public Node {
 public:
  Text() = default;
  ~Text() override = default;

  /// The UI text's text, else the text mesh's (nothing without either).
  virtual void SetValue(std::string value);
  /// The shown text; "" without a UI text or text mesh.
  virtual std::string GetValue();
  /// Stores `parameter` as the template, then SetValue(parameter).
  virtual void SetText(std::string parameter);
  /// GetValue().
  virtual std::string GetText() { return GetValue(); }

  /// The template with "{i}" replaced by parameters[i], shown with SetValue.
  void SetData(std::span<const int> parameters);
  void SetData(std::span<const std::string> parameters);
  void SetData(std::initializer_list<int> parameters) { SetData(std::span<const int>(parameters.begin(), parameters.size())); }
  void SetData(std::initializer_list<std::string_view> parameters);

  /// The template with its places filled by `parameter(i)` for i < count (see the file comment).
  template <class F>
  static std::string Format(std::string_view templateText, std::size_t count, F&& parameter);

  /// Template field: `parameter`.
  static void VisitFields(engine::FieldVisitor& visitor, Text& text);

  // Fields, in order.
  /// The text template.
  std::string parameter;
};

template <class F>
std::string Text::Format(std::string_view templateText, std::size_t count, F&& value) {
  std::string out;
  out.reserve(templateText.size());
  std::size_t i = 0;
  while (i < templateText.size()) {
    const char c = templateText[i];
    if (c == '{') {
      std::size_t j = i + 1;
      std::size_t index = 0;
      while (j < templateText.size() && templateText[j] >= '0' && templateText[j] <= '9' && j - i <= 9) {
        index = index * 10 + static_cast<std::size_t>(templateText[j] - '0');
        ++j;
      }
      if (j > i + 1 && j < templateText.size() && templateText[j] == '}' && index < count) {
        out += value(index);
        i = j + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace Orvane::Entities
