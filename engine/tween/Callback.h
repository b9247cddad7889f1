#pragma once
// engine::Callback — a `void()` callable stored inline, never on the heap.
//
// Sequences keep their interval callbacks, completion and kill callbacks in pools reserved up
// front; a callable that captures more than kCapacity bytes is refused at compile time (capture
// a pointer to the state instead). A std::function fits, so code that already holds one can pass
// it on; its own target is where the caller put it.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

class Callback {
 public:
  static constexpr std::size_t kCapacity = 48;

  Callback() noexcept = default;
  Callback(std::nullptr_t) noexcept {}  // NOLINT: an empty callback reads naturally as nullptr

  /// Stores `f` inline. `f` must be callable as f(), fit in kCapacity bytes and move without
  /// throwing.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_v<D&>>>
  Callback(F&& f) {  // NOLINT: implicit so that lambdas pass straight in
    static_assert(sizeof(D) <= kCapacity, "engine::Callback: the callable captures too much; capture a pointer");
    static_assert(alignof(D) <= alignof(std::max_align_t), "engine::Callback: over-aligned callable");
    static_assert(std::is_nothrow_move_constructible_v<D>, "engine::Callback: the callable must move without throwing");
    if constexpr (std::is_pointer_v<D> || IsStdFunction<D>::value) {
      // An empty function pointer or std::function makes an empty callback.
      if (!static_cast<bool>(f)) return;
    }
    ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
    ops_ = &kOps<D>;
  }

  Callback(Callback&& other) noexcept { MoveFrom(other); }
  Callback& operator=(Callback&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  Callback(const Callback&) = delete;
  Callback& operator=(const Callback&) = delete;
  ~Callback() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  /// Calls the stored callable; an empty callback does nothing.
  void operator()() {
    if (ops_ != nullptr) ops_->invoke(storage_);
  }
  /// Destroys the stored callable, leaving the callback empty.
  void Reset() noexcept {
    if (ops_ != nullptr) {
      ops_->destroy(storage_);
      ops_ = nullptr;
    }
  }

 private:
  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class R, class... A>
  struct IsStdFunction<std::function<R(A...)>> : std::true_type {};

  struct Ops {
    void (*invoke)(void*);
    void (*move)(void* to, void* from) noexcept;
    void (*destroy)(void*) noexcept;
  };
  template <class D>
  static constexpr Ops kOps = {
      [](void* p) { (*static_cast<D*>(p))(); },
      [](void* to, void* from) noexcept {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* p) noexcept { static_cast<D*>(p)->~D(); },
  };

  void MoveFrom(Callback& other) noexcept {
    if (other.ops_ != nullptr) {
      other.ops_->move(storage_, other.storage_);
      ops_ = other.ops_;
      other.ops_ = nullptr;
    }
  }

  const Ops* ops_ = nullptr;
  alignas(std::max_align_t) unsigned char storage_[kCapacity];
};

}  // namespace engine
