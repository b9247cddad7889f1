#pragma once
// engine::Setter<T> and engine::Getter<T> — how a tween writes and reads the value it animates.
//
// Both are small values with no heap: a plain function (or member function) and the object it
// acts on, a field written directly, or a small trivially copyable callable stored inline.
//
//   Setter<float>::Field(alpha)                           writes `alpha` directly (fastest)
//   Setter<Vector3>::Member<&Transform::SetPosition>(t)   calls t.SetPosition(v)
//   Setter<float>(&SetAlpha, sprite)                      calls SetAlpha(sprite, v)
//   Setter<float>([this](float v) { volume = v; })        a callable of up to kInlineBytes
//
// The object of the first three forms is the tween's target (see TweenEngine::KillTarget): it
// must outlive the tween, or its owner kills the tween first.

#include <cstring>
#include <new>
#include <type_traits>

#include "engine/tween/TweenValue.h"

namespace engine {

namespace tween_detail {

/// The type-erased form the engine stores: a typed thunk cast to void(*)() and the words it reads.
struct Accessor {
  static constexpr std::size_t kInlineBytes = 24;
  void (*thunk)() = nullptr;
  void* word = nullptr;  ///< the object, the field, or a callable of at most 8 bytes
  alignas(void*) unsigned char extra[kInlineBytes] = {};  ///< a function pointer or a larger callable
  const void* target = nullptr;                           ///< what KillTarget matches
  bool usesExtra = false;                                 ///< the thunk reads `extra`
};

template <class F>
inline constexpr bool kInlineCallable = std::is_trivially_copyable_v<F> && std::is_trivially_destructible_v<F> &&
                                        sizeof(F) <= Accessor::kInlineBytes && alignof(F) <= alignof(void*);

}  // namespace tween_detail

template <class T>
class Setter {
 public:
  /// The stored call: the object word, the extra bytes, the value (by value: every tweened type
  /// fits in registers).
  using Thunk = void (*)(void* word, const void* extra, T value);

  Setter() = default;

  /// Calls fn(object, value).
  template <class Object>
  Setter(void (*fn)(Object&, const T&), Object& object) {
    data_.word = &object;
    data_.target = &object;
    data_.usesExtra = true;
    std::memcpy(data_.extra, &fn, sizeof fn);
    Set([](void* word, const void* extra, T v) {
      void (*f)(Object&, const T&);
      std::memcpy(&f, extra, sizeof f);
      f(*static_cast<Object*>(word), v);
    });
  }

  /// Calls callable(value); the callable is copied inline (trivially copyable, at most 24 bytes).
  template <class F, class = std::enable_if_t<std::is_invocable_v<const F&, const T&> && !std::is_same_v<F, Setter>>>
  Setter(const F& callable) {  // NOLINT: implicit so that lambdas pass straight in
    static_assert(tween_detail::kInlineCallable<F>,
                  "engine::Setter: the callable must be trivially copyable and capture at most 24 bytes");
    if constexpr (sizeof(F) <= sizeof(void*)) {
      std::memcpy(&data_.word, &callable, sizeof(F));
      Set([](void* word, const void*, T v) {
        alignas(F) unsigned char bytes[sizeof(F)];
        std::memcpy(bytes, &word, sizeof(F));
        (*std::launder(reinterpret_cast<const F*>(bytes)))(v);
      });
    } else {
      data_.usesExtra = true;
      std::memcpy(data_.extra, &callable, sizeof(F));
      Set([](void*, const void* extra, T v) { (*std::launder(static_cast<const F*>(extra)))(v); });
    }
  }

  /// Calls (object.*Method)(value). Method takes T or const T&.
  template <auto Method, class Object>
  static Setter Member(Object& object) {
    Setter s;
    s.data_.word = &object;
    s.data_.target = &object;
    s.Set([](void* word, const void*, T v) { (static_cast<Object*>(word)->*Method)(v); });
    return s;
  }

  /// Writes the value straight into `field`.
  static Setter Field(T& field) {
    Setter s;
    s.data_.word = &field;
    s.data_.target = &field;
    s.Set([](void* word, const void*, T v) { *static_cast<T*>(word) = v; });
    return s;
  }

  explicit operator bool() const { return data_.thunk != nullptr; }
  /// Writes `value` (nothing when empty).
  void operator()(const T& value) const {
    if (data_.thunk != nullptr) reinterpret_cast<Thunk>(data_.thunk)(data_.word, data_.extra, value);
  }
  /// The object this setter writes to; nullptr for callables.
  const void* target() const { return data_.target; }
  const tween_detail::Accessor& data() const { return data_; }

 private:
  void Set(Thunk thunk) { data_.thunk = reinterpret_cast<void (*)()>(thunk); }
  tween_detail::Accessor data_;
};

template <class T>
class Getter {
 public:
  using Thunk = T (*)(void* word, const void* extra);

  Getter() = default;

  /// Returns fn(object).
  template <class Object>
  Getter(T (*fn)(const Object&), const Object& object) {
    data_.word = const_cast<Object*>(&object);
    data_.target = &object;
    std::memcpy(data_.extra, &fn, sizeof fn);
    Set([](void* word, const void* extra) -> T {
      T (*f)(const Object&);
      std::memcpy(&f, extra, sizeof f);
      return f(*static_cast<const Object*>(word));
    });
  }

  /// Returns callable(); copied inline (trivially copyable, at most 24 bytes).
  template <class F, class = std::enable_if_t<std::is_invocable_r_v<T, const F&> && !std::is_same_v<F, Getter>>>
  Getter(const F& callable) {  // NOLINT: implicit so that lambdas pass straight in
    static_assert(tween_detail::kInlineCallable<F>,
                  "engine::Getter: the callable must be trivially copyable and capture at most 24 bytes");
    std::memcpy(data_.extra, &callable, sizeof(F));
    Set([](void*, const void* extra) -> T { return (*std::launder(static_cast<const F*>(extra)))(); });
  }

  /// Returns (object.*Method)(), a const member returning T or const T&.
  template <auto Method, class Object>
  static Getter Member(const Object& object) {
    Getter g;
    g.data_.word = const_cast<Object*>(&object);
    g.data_.target = &object;
    g.Set([](void* word, const void*) -> T { return (static_cast<const Object*>(word)->*Method)(); });
    return g;
  }

  /// Reads `field`.
  static Getter Field(const T& field) {
    Getter g;
    g.data_.word = const_cast<T*>(&field);
    g.data_.target = &field;
    g.Set([](void* word, const void*) -> T { return *static_cast<const T*>(word); });
    return g;
  }

  explicit operator bool() const { return data_.thunk != nullptr; }
  /// The current value (T{} when empty).
  T operator()() const {
    return data_.thunk != nullptr ? reinterpret_cast<Thunk>(data_.thunk)(data_.word, data_.extra) : T{};
  }
  const void* target() const { return data_.target; }
  const tween_detail::Accessor& data() const { return data_; }

 private:
  void Set(Thunk thunk) { data_.thunk = reinterpret_cast<void (*)()>(thunk); }
  tween_detail::Accessor data_;
};

}  // namespace engine
