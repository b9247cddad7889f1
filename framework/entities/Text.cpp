/*
 * Writes and reads the entity's string through whichever text component it has, the UI text taking
 * precedence over the mesh. SetText stores the template, and each SetData formats that template
 * afresh and passes the result to SetValue, which leaves the template untouched.
 */
#include "framework/entities/Text.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace Orvane::Entities {

void Text::VisitFields(engine::FieldVisitor& visitor, Text& text) {
  Node::VisitFields(visitor, text);
  visitor.Field("parameter", text.parameter);
}

void Text::SetValue(std::string value) {
  const engine::GameObject& o = gameObject();
  if (auto* text = o.GetComponent<engine::Text>()) return text->SetText(std::move(value));
  if (auto* mesh = o.GetComponent<engine::TextMesh>()) mesh->SetText(std::move(value));
}

std::string Text::GetValue() {
  const engine::GameObject& o = gameObject();
  if (auto* text = o.GetComponent<engine::Text>()) return text->text();
  if (auto* mesh = o.GetComponent<engine::TextMesh>()) return mesh->text();
  return "";
}

void Text::SetText(std::string templateText) {
  // Copied before the move below, which may empty templateText.
  parameter = templateText;
  SetValue(std::move(templateText));
}

void Text::SetData(std::span<const int> parameters) {
  // With template "{0}/{1} {2}" and parameters 3 and 10, the result is "3/10 {2}".
  SetValue(Format(parameter, parameters.size(), [&](std::size_t i) { return std::to_string(parameters[i]); }));
}

void Text::SetData(std::span<const std::string> parameters) {
  SetValue(Format(parameter, parameters.size(), [&](std::size_t i) -> const std::string& { return parameters[i]; }));
}

void Text::SetData(std::initializer_list<std::string_view> parameters) {
  // An initializer_list has no index operator, so the lambda indexes from its first element.
  const std::string_view* values = parameters.begin();
  SetValue(Format(parameter, parameters.size(), [&](std::size_t i) { return values[i]; }));
}

}  // namespace Orvane::Entities
