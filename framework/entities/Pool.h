#pragma once
// Orvane::Pool — one store of reusable clones of one template entity.
//
// Clones are made once, kept deactivated, handed out on request and taken back when they are
// disposed; a pool never shrinks and never destroys a clone. `elements` holds every clone: its
// positions 0 … index are the handed-out ones, index+1 … capacity−1 the free ones, and the next
// hand-out is always position index+1. Each clone's pool index (Node::GetPoolIndex) is its
// position, and count == index + 1 at all times.
//
//   Pool pool(reference);                       // makes reference.GetPoolStartElementsCount() clones
//   Node& a = pool.Create();                    // activated, OnCreate run, state methods subscribed
//   auto& p = pool.Create<Player>([](Player& player) { player.SetPosition(start); });  // still inactive here
//   a.Dispose();                                // back to the pool (Node calls pool.Dispose(index))
//   pool.Clear();                               // every handed-out element back
//
// Clones are copies of the reference's object made through the template component registry
// (Templates::Components()) in the active world. Hand-outs and take-backs allocate nothing once
// the pool has grown to what the game needs. Main thread only.

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Orvane {

namespace Entities {
class Node;
}  // namespace Entities

class Pool {
 public:
  /// A pool of clones of `reference` (a template entity, which must outlive the pool); makes the
  /// start elements at once (CreateStartElements).
  explicit Pool(Entities::Node& reference);
  virtual ~Pool() = default;
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  /// Makes as many free clones as reference.GetPoolStartElementsCount() says (asked again before
  /// each clone).
  virtual void CreateStartElements();
  /// Makes one free clone at position `capacity`: its pool index is set, it is disposed without
  /// hooks (deactivated) and appended.
  void CreateElement();

  /// Hands out the element at position index+1 (growing the pool by one clone when every clone is
  /// out): created (activated, velocities reset, OnCreate), tied to this pool, appended to the
  /// active elements and subscribed to the state machines.
  Entities::Node& Create();
  /// The same, running `preCreate(element)` first, while the element is still inactive. The
  /// element must be a T (std::bad_cast otherwise; the pool is left as it was).
  template <class T, class F>
  T& Create(F&& preCreate);
  /// Hands out an element without activating, creating or subscribing it; it returns only through
  /// Dispose(false) (or Clear()).
  Entities::Node& CreateWithoutEvents();

  /// Takes back the element at position `index`: it is detached from its parent (keeping its
  /// local values), unsubscribed, removed from the active elements and swapped with the last
  /// handed-out position. Called by Node::Dispose, not by users. An element already free is left
  /// where it is; std::out_of_range outside 0 … capacity−1.
  void Dispose(int index);

  /// The last handed-out element (position `index`); std::out_of_range when none is out.
  Entities::Node& Element() { return Element(index); }
  /// The element at position `position`; std::out_of_range outside 0 … capacity−1.
  Entities::Node& Element(int position);
  /// Exchanges two positions of `elements` (pool indices are not changed).
  void Swap(int index1, int index2);
  /// Not supported: std::logic_error "The method or operation is not implemented.".
  [[noreturn]] void DisposeElement();

  /// Every clone, by position.
  const std::vector<Entities::Node*>& GetElements() const { return elements; }
  /// The handed-out elements, in hand-out order.
  const std::vector<Entities::Node*>& GetActiveElements() const { return activeElements; }
  Entities::Node& GetReference() const { return reference; }

  /// Takes back every handed-out element, in hand-out order; afterwards index is −1 and every
  /// clone is free.
  void Clear();
  /// Pause() / Resume() on every handed-out element.
  virtual void Pause();
  virtual void Resume();

  /// Elements handed out.
  std::int32_t GetCount() const { return count; }
  /// Position of the last handed-out element, −1 when none.
  std::int32_t GetIndex() const { return index; }
  /// Clones made so far.
  std::int32_t GetCapacity() const { return capacity; }

 private:
  // A borrowed callable run on the element before it is created.
  struct PreCreate {
    void* callable = nullptr;
    void (*run)(void* callable, Entities::Node& element) = nullptr;
  };

  Entities::Node& HandOut(PreCreate preCreate);
  // Steps 1-3 of a hand-out: the element at the next position, growing by one clone if needed.
  Entities::Node& Next();
  void Rollback();

  Entities::Node& reference;
  std::int32_t count = 0;
  std::int32_t index = -1;
  std::int32_t capacity = 0;
  std::vector<Entities::Node*> elements;
  std::vector<Entities::Node*> activeElements;
};

namespace detail {
/// `node` as a T: std::bad_cast when it is not one (the pool was found through a base type).
/// T's definition, and so Node's, is complete wherever this is instantiated.
template <class T, class N>
T& PoolElementAs(N& node) {
  if constexpr (std::is_same_v<T, N>) {
    return node;
  } else {
    return dynamic_cast<T&>(node);
  }
}
}  // namespace detail

template <class T, class F>
T& Pool::Create(F&& preCreate) {
  using Callable = std::remove_reference_t<F>;
  PreCreate hook{const_cast<void*>(static_cast<const void*>(&preCreate)), [](void* callable, Entities::Node& element) {
                   (*static_cast<Callable*>(callable))(detail::PoolElementAs<T>(element));
                 }};
  return detail::PoolElementAs<T>(HandOut(hook));
}

}  // namespace Orvane
