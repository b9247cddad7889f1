#pragma once
// Orvane::Multicast<R(Args...)> — a pluggable function field of a facade: empty ("none") until a
// bridge adds a function, then every added function is called in the order added. A call
// returns the last function's result (R{} when there is none); callers test `installed()` first
// when "none" has a meaning of its own.
//
//   static inline Multicast<bool(const std::string&)> isAvailable;
//   isAvailable += [](const std::string& tag) { return sdk.Ready(tag); };   // the bridge
//   if (isAvailable) return isAvailable(tag);                                // the facade

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Orvane {

template <class Signature>
class Multicast;

template <class R, class... Args>
class Multicast<R(Args...)> {
 public:
  using Function = std::function<R(Args...)>;

  /// Adds `function` after those already there; an empty function is ignored.
  Multicast& operator+=(Function function) {
    if (function) functions_.push_back(std::move(function));
    return *this;
  }
  /// Replaces whatever is there with `function` (for bridges that replace a default).
  void Replace(Function function) {
    functions_.clear();
    *this += std::move(function);
  }
  /// Removes every function (tests, shutdown).
  void Clear() { functions_.clear(); }

  bool installed() const { return !functions_.empty(); }
  explicit operator bool() const { return installed(); }

  /// Calls every function in order with the same arguments; the last one's result.
  R operator()(Args... args) const {
    if constexpr (std::is_void_v<R>) {
      // Index loop: a function may add another while it runs.
      for (std::size_t i = 0; i < functions_.size(); ++i) functions_[i](args...);
    } else {
      R result{};
      for (std::size_t i = 0; i < functions_.size(); ++i) result = functions_[i](args...);
      return result;
    }
  }

 private:
  std::vector<Function> functions_;
};

}  // namespace Orvane
