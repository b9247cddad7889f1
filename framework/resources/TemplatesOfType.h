#pragma once
// Templates::OfType<T>, kept apart so that Templates.h reads as the manual.

#include "engine/core/GameObject.h"
#include "engine/resources/Template.h"
#include "framework/resources/Templates.h"

namespace Orvane {

template <class T>
std::vector<T*> Templates::OfType(std::string_view folder) {
  std::vector<T*> found;
  for (const engine::Template* t : LoadAll(folder))
    if (T* component = t->root().GetComponent<T>()) found.push_back(component);
  return found;
}

}  // namespace Orvane
