#pragma once
// Orvane::Managers::TweensManager — the process's tween engine: configured once (500 tweens and
// 100 sequences reserved, linear ease by default), stepped once per frame after every Update of
// the world it serves, and paused and resumed with the application.
//
// The engine serves one world at a time: the world of the entity asking for it (or the active
// world at initialisation). It steps there through a small "tweens" scene object whose
// destruction (with its world) detaches it, so a world may come and go while the engine lives on;
// asking from another world moves it there. The engine itself lives for the process.
//
// Application pause pauses every tween; resume plays every tween, including those paused one by
// one before. Main thread only.

#include <cstdint>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class TweenEngine;
class World;
}  // namespace engine

namespace Orvane::Managers {

class TweensManager : public StaticInitialization<TweensManager> {
 public:
  static constexpr std::uint32_t tweensCapacity = 500;
  static constexpr std::uint32_t sequencesCapacity = 100;

  /// The engine, stepped in `world` from the next frame on.
  static engine::TweenEngine& GetEngine(engine::World& world);
  /// The engine without attaching it anywhere (it steps only where it was attached last).
  static engine::TweenEngine& GetEngine();
  /// How many frame steps the engine has made (sequences built within one step are still open).
  static std::uint64_t GetStepCount();

  /// OnApplicationPaused to ApplicationPaused, OnApplicationResumed to ApplicationResumed.
  static void Subscribe();
  /// Pauses every tween (`audio` is not used here).
  static void OnApplicationPaused(bool audio);
  /// Plays every tween.
  static void OnApplicationResumed();

 private:
  friend StaticInitialization<TweensManager>;
  friend class TweensDriver;
  static void Initialize();
  static void Step(engine::World& world);
};

}  // namespace Orvane::Managers
