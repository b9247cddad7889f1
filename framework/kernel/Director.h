#pragma once
// Orvane::Directors::Director — the framework's entry component.
//
// It owns start-up: Initialize runs the initialisation routine, which initialises every type of
// the initialisation tables one per two frames while a callback reports progress, then raises
// ApplicationLoaded, ApplicationStarted and the first reset. Afterwards it raises Update and
// LateUpdate every frame (once started and reset) and turns the platform's focus, pause and quit
// notifications into ApplicationResumed / ApplicationPaused(false) / ApplicationFinished. The
// application runs while it has focus and is not paused; ApplicationPaused is raised once when it
// stops running and ApplicationResumed once when it runs again, so a platform that reports a
// minimised window as both focus lost and paused still pauses the game once.
//
// The director sits on the scene object "director", made once per process before the first scene
// loads (Director::Create). Its state is static, in one place.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "framework/entities/Base.h"
#include "framework/kernel/InitializationType.h"

namespace engine {
class World;
}

namespace Orvane::Directors {

class Director;

namespace detail {
// The director's static state, all in one place.
struct DirectorState {
  Director* instance = nullptr;
  bool isApplicationLoaded = false;
  bool isApplicationStarted = false;
  bool isApplicationReset = false;
  bool initializeCalled = false;
  bool hasFocus = true;  ///< the platform's last focus notification
  bool paused = false;   ///< the platform's last pause notification
};
}  // namespace detail

class Director : public Entities::Base {
 public:
  /// The progress callback: progress in [0, 1) and the short name of the type about to start.
  using InitStepDelegate = std::function<void(float progress, const std::string& name)>;

  static constexpr std::string_view instanceName = "director";

  /// The one director, or null before Create.
  static Director* instance() { return state.instance; }

  /// Load entry point (before the first scene): makes the "director" object with the director.
  static Director& Create(engine::World& world);

  /// Starts the initialisation routine; its first step (discovery and the first progress report)
  /// runs before this returns, then it resumes once per frame. Called once, by the preloader.
  /// std::logic_error before Create or on a second call; std::invalid_argument for no callback.
  static void Initialize(InitStepDelegate delegate);

  static bool IsApplicationLoaded() { return state.isApplicationLoaded; }
  static bool IsApplicationStarted() { return state.isApplicationStarted; }
  /// Started, and the first PostReset has run: the per-frame events flow.
  static bool IsApplicationStartedAndReset() { return state.isApplicationStarted && state.isApplicationReset; }
  static bool IsApplicationReset() { return state.isApplicationReset; }

  /// The initialisation list: the rows of the registered tables whose namespace is exactly
  /// "Orvane.Managers" or "Orvane.Application.Managers", or starts with "Orvane" and which carry
  /// the RuntimeInitialization marker, in table order. Throws Exceptions::Exception with
  /// "Unfortunately, it was not possible to determine a sufficient number of classes for
  /// initialization." when none is kept.
  virtual std::vector<InitializationType> GetInitializationTypes();

 protected:
  /// The initialisation routine (see Initialize).
  virtual engine::Routine InitializeEnumerator(InitStepDelegate delegate);
  virtual void Subscribe();
  virtual void Unsubscribe();
  virtual void OnApplicationLoaded();
  virtual void OnApplicationStarted();
  virtual void OnApplicationFinished();
  virtual void OnPostReset();

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  static inline detail::DirectorState state;
};

}  // namespace Orvane::Directors
