/*
 * Holds the state shared by drawable UI components and raises a version number when it changes, so
 * a renderer can compare versions instead of contents.
 */
#include "engine/ui/Graphic.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
  if (dynamic_cast<RectTransform*>(&transform()) == nullptr) {
    throw std::logic_error("A UI graphic on \"" + gameObject().name() +
                           "\" needs a RectTransform: create the object with CreateUIObject");
  }
}

void Graphic::SetColor(const Color& color) {
  // Setting an equal colour leaves the version alone, which spares needless rebuilding.
  if (color_ == color) return;
  color_ = color;
  MarkChanged();
}

void Graphic::SetMaterial(const Material* material) {
  // Compares the pointer only; edits inside the same material do not raise the version.
  if (material_ == material) return;
  material_ = material;
  MarkChanged();
}

RectTransform& Graphic::rectTransform() const {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (rt == nullptr) {
    throw std::logic_error("A UI graphic on \"" + gameObject().name() + "\" has no RectTransform");
  }
  return *rt;
}

bool Graphic::HitsLocalPoint(Vector2 local) const { return rectTransform().rect().Contains(local); }

}  // namespace engine
