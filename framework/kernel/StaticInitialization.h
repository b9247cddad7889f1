#pragma once
// Orvane::StaticInitialization<T> — the one-time class initialisation of a static manager or
// service. A type calls EnsureInitialized() from any operation that needs its set-up; the
// director calls it at the type's turn. Either way T::Initialize() runs once per process.
//
//   class LevelsManager : public StaticInitialization<LevelsManager> {
//     friend StaticInitialization<LevelsManager>;
//     static void Initialize() { Subscribe(); }
//   };

namespace Orvane {

template <class T>
class StaticInitialization {
 public:
  /// Runs T::Initialize() unless it already ran (or is running: a type that uses itself while it
  /// initialises sees itself as initialised, as a class constructor would).
  static void EnsureInitialized() {
    if (initialized) return;
    initialized = true;
    T::Initialize();
  }
  static bool IsInitialized() { return initialized; }

 private:
  static inline bool initialized = false;
};

}  // namespace Orvane
