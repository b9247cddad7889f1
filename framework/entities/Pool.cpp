#include "framework/entities/Pool.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "framework/entities/Node.h"
#include "framework/resources/Templates.h"

namespace Orvane {
namespace {

// The copy of `reference` in `clone`: the component at the same position of the same object.
Entities::Node& CloneOf(const Entities::Node& reference, const engine::GameObject& clone) {
  const auto& originals = reference.gameObject().components();
  for (std::size_t i = 0; i < originals.size(); ++i) {
    if (originals[i].get() != &reference) continue;
    if (auto* node = dynamic_cast<Entities::Node*>(clone.components().at(i).get())) return *node;
    break;
  }
  throw std::logic_error("The clone of \"" + reference.gameObject().name() + "\" lost its pooled entity");
}

// Elements are mostly taken back oldest first (effects, sounds) or newest first (a stack of
// screens): searching from both ends at once finds either at once, and the rest keep their order.
void EraseFromEitherEnd(std::vector<Entities::Node*>& list, const Entities::Node* element) {
  for (std::size_t front = 0, back = list.size(); front < back; ++front) {
    if (list[front] == element) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(front));
      return;
    }
    --back;
    if (list[back] == element) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(back));
      return;
    }
  }
}

void CheckPosition(int position, std::int32_t capacity) {
  if (position < 0 || position >= capacity) {
    throw std::out_of_range("Pool position " + std::to_string(position) + " is out of range (the pool holds " +
                            std::to_string(capacity) + " elements)");
  }
}

}  // namespace

Pool::Pool(Entities::Node& reference_) : reference(reference_) { CreateStartElements(); }

void Pool::CreateStartElements() {
  for (int i = 0; i < reference.GetPoolStartElementsCount(); ++i) CreateElement();
}

void Pool::CreateElement() {
  Entities::Node& clone = CloneOf(reference, Templates::Instantiate(reference.gameObject()));
  clone.SetPoolIndex(capacity);
  clone.HideInHierarchy();
  // Not pooled yet, so nothing returns to a pool and OnDispose does not run: it only goes dark.
  clone.Dispose(false);
  elements.push_back(&clone);
  // Room for every clone among the handed-out ones too, so a hand-out never grows that list.
  activeElements.reserve(elements.capacity());
  ++capacity;
}

Entities::Node& Pool::Next() {
  ++count;
  ++index;
  if (index >= capacity) {
    try {
      CreateElement();
    } catch (...) {
      Rollback();
      throw;
    }
  }
  return *elements[static_cast<std::size_t>(index)];
}

void Pool::Rollback() {
  --count;
  --index;
}

Entities::Node& Pool::HandOut(PreCreate preCreate) {
  Entities::Node& element = Next();
  if (preCreate.run != nullptr) {
    // The caller's set-up sees the element inactive, before OnCreate; a failure there (a wrong
    // type among them) leaves the element free.
    try {
      preCreate.run(preCreate.callable, element);
    } catch (...) {
      Rollback();
      throw;
    }
  }
  element.Create(true);
  element.SetPool(this);
  activeElements.push_back(&element);
  element.Subscribe();
  return element;
}

Entities::Node& Pool::Create() { return HandOut({}); }

Entities::Node& Pool::CreateWithoutEvents() {
  Entities::Node& element = Next();
  element.SetPool(this);
  activeElements.push_back(&element);
  return element;
}

void Pool::Dispose(int position) {
  CheckPosition(position, capacity);
  Entities::Node& element = *elements[static_cast<std::size_t>(position)];
  element.SetParent(nullptr, false);
  element.Unsubscribe();
  EraseFromEitherEnd(activeElements, &element);
  // A free element (disposed once more without being handed out) stays where it is: swapping it
  // with the last handed-out one would put a live element among the free ones.
  if (index < 0 || position > index) return;
  Swap(position, index);
  elements[static_cast<std::size_t>(position)]->SetPoolIndex(position);
  elements[static_cast<std::size_t>(index)]->SetPoolIndex(index);
  --count;
  --index;
}

Entities::Node& Pool::Element(int position) {
  CheckPosition(position, capacity);
  return *elements[static_cast<std::size_t>(position)];
}

void Pool::Swap(int index1, int index2) {
  CheckPosition(index1, capacity);
  CheckPosition(index2, capacity);
  std::swap(elements[static_cast<std::size_t>(index1)], elements[static_cast<std::size_t>(index2)]);
}

void Pool::DisposeElement() { throw std::logic_error("The method or operation is not implemented."); }

void Pool::Clear() {
  const std::vector<Entities::Node*> handedOut = activeElements;
  for (Entities::Node* element : handedOut) {
    // Elements handed out without events are not created, so Dispose() would keep them out; they
    // return the way they were made to, or the pool would count them free while they are not.
    if (element->IsCreated()) {
      element->Dispose();
    } else {
      element->Dispose(false);
    }
  }
  activeElements.clear();
  count = 0;
  index = -1;
}

void Pool::Pause() {
  for (Entities::Node* element : activeElements) element->Pause();
}

void Pool::Resume() {
  for (Entities::Node* element : activeElements) element->Resume();
}

}  // namespace Orvane
