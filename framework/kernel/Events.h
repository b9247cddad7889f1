#pragma once
// Orvane::Events — the framework's events, the registry of every event by name, and the
// component of the "events" scene object that turns native text callbacks into events.
//
// Every event is a static member named after the event and constant-initialised with that name,
// so events can be used from any static initialiser and their names never depend on start-up
// order. The name-to-event dictionary (events(), FindEvent) is built on its first access from the
// registration tables: the framework's table (the list below, in declaration order) first, then
// the tables of derived registries in the order they were added (the game's registry adds its
// own with Orvane::Application::Events::Register() at load). Names are unique across all tables;
// a duplicate is logged and fails the build of the dictionary (see EventRegistry).

#include <span>
#include <string>
#include <string_view>

#include "engine/core/Vector2.h"
#include "framework/entities/Base.h"
#include "framework/kernel/Event.h"
#include "framework/kernel/EventRegistry.h"
#include "framework/kernel/IEvent.h"
#include "framework/kernel/ItemData.h"

// Declares one event member: ORVANE_DECLARE_EVENT(Name, payload types...).
#define ORVANE_DECLARE_EVENT(eventName, ...) static inline constinit ::Orvane::Event<__VA_ARGS__> eventName{#eventName};
// One registration entry for an event member of registry class `registry` in dotted namespace `ns`.
#define ORVANE_EVENT_ENTRY(registry, ns, eventName) ::Orvane::EventRegistry::Entry{#eventName, ns, &registry::eventName}

// The framework's events in declaration order: X(Name, payload types...).
#define ORVANE_FRAMEWORK_EVENTS(X)                   \
  X(AdEnabled)                                       \
  X(AdDisabled)                                      \
  X(ApplicationLoaded)                               \
  X(ApplicationStarted)                              \
  X(ApplicationFinished)                             \
  X(ApplicationResumed)                              \
  X(ApplicationPaused, bool) /* audio */             \
  X(BannerShowed)                                    \
  X(BannerHidden)                                    \
  X(ButtonDown)                                      \
  X(ButtonUp)                                        \
  X(ButtonClicked)                                   \
  X(DevelopEnabled)                                  \
  X(DevelopDisabled)                                 \
  X(DirectorStarted)                                 \
  X(GyroscopeEnabled)                                \
  X(GyroscopeDisabled)                               \
  X(GyroscopeStateChanged)                           \
  X(IncentivizedShowed)                              \
  X(IncentivizedHidden)                              \
  X(IncentivizedSucceed)                             \
  X(IncentivizedFailed)                              \
  X(EditorInternetSettingsChanged)                   \
  X(InternetEnabled)                                 \
  X(InternetDisabled)                                \
  X(InterstitialShowed)                              \
  X(InterstitialHidden)                              \
  X(ItemUnlocked, ::Orvane::ItemData) /* data */     \
  X(ItemRejected, ::Orvane::ItemData)                \
  X(ItemSelected, ::Orvane::ItemData)                \
  X(LevelStarted, int) /* level */                   \
  X(LevelFinished, int)                              \
  X(LevelFailed, int, int) /* level, score */        \
  X(LevelSucceed, int, int)                          \
  X(TwitterOpened)                                   \
  X(InstagramOpened)                                 \
  X(FacebookOpened)                                  \
  X(YoutubeOpened)                                   \
  X(ReviewOpened)                                    \
  X(EditorMusicSettingsChanged)                      \
  X(MusicEnabled)                                    \
  X(MusicDisabled)                                   \
  X(MusicPaused)                                     \
  X(MusicResumed)                                    \
  X(MusicStopped)                                    \
  X(PipelineChanged, int)                            \
  X(PrivacyAccepted)                                 \
  X(PrivacyRejected)                                 \
  X(PromotionShowed, bool)                           \
  X(PromotionHidden)                                 \
  X(PromotionFailed)                                 \
  X(PublisherAggressivePromotionEnabled)             \
  X(RemoteParametersReceived, std::string) /* parameters */ \
  X(PostReset)                                       \
  X(PreReset)                                        \
  X(Reset)                                           \
  X(EditorServicesSettingsChanged)                   \
  X(ServicesConnected)                               \
  X(ServicesDisconnected)                            \
  X(ServicesConnectionStateChanged)                  \
  X(ShareSucceed)                                    \
  X(ShareFailed)                                     \
  X(ShareCancelled)                                  \
  X(SoundEnabled)                                    \
  X(SoundDisabled)                                   \
  X(StageStarted, int, int) /* level, stage */       \
  X(StageFailed, int, int)                           \
  X(StageSucceed, int, int)                          \
  X(StageFinished, int, int)                         \
  X(Update)                                          \
  X(LateUpdate)                                      \
  X(EditorVibrationSettingsChanged)                  \
  X(VibrationEnabled)                                \
  X(VibrationDisabled)                               \
  X(VibrationStateChanged)

namespace Orvane {

class Events : public Entities::Base {
 public:
  /// Name of the scene object that carries this component.
  static constexpr std::string_view instanceName = "events";

  /// Every event of every registry by name; built on the first access. Rethrows the
  /// duplicate-name failure on every access if the build failed.
  static const EventRegistry::Dictionary& events();
  /// The event named `name`, nullptr if there is none (for subscriptions by name).
  static IEvent* FindEvent(std::string_view name);
  /// Adds a derived registry's table after those added before it. Call before the first name
  /// lookup; a table added later is checked and recorded at once. `table` must outlive the process.
  static void AddRegistryTable(std::span<const EventRegistry::Entry> table);
  /// The framework's registration table, in declaration order.
  static std::span<const EventRegistry::Entry> FrameworkTable();

  /// Raises PreReset, Reset and PostReset, each to completion, in that order.
  static void RequestReset();

  // Native text callbacks, delivered to the "events" object by method name.
  /// First '|'-separated field "Accepted" raises PrivacyAccepted, "Rejected" PrivacyRejected.
  void OnPrivacy(const std::string& parameters);
  /// "Showed|True"/"Showed|False" (boolean case-insensitive) raises PromotionShowed; "Showed"
  /// without a boolean second field is ignored. First field "Hidden" raises PromotionHidden,
  /// "Failed" PromotionFailed.
  void OnPromotion(const std::string& parameters);
  /// The whole string: "Succeed", "Failed", "Cancelled" raise ShareSucceed/Failed/Cancelled.
  void OnShare(const std::string& parameter);
  /// Hands `response` unchanged to promptResponseHandler; dropped when none is installed.
  void OnPromptResponse(const std::string& response);

  using NativeMethod = void (Events::*)(const std::string& argument);
  struct NativeMethodEntry {
    std::string_view name;
    NativeMethod method;
  };
  /// The methods native code may call by name.
  static std::span<const NativeMethodEntry> NativeMethods();
  /// Runs the native callback named `method` with `argument`; false if there is no such method.
  bool ReceiveNativeMessage(std::string_view method, const std::string& argument);

  /// Receives a prompt answer (installed by the prompt service; nullptr drops the answers).
  using PromptResponseHandler = void (*)(const std::string& response);
  static inline constinit PromptResponseHandler promptResponseHandler = nullptr;

  // The events, in declaration order.
  ORVANE_FRAMEWORK_EVENTS(ORVANE_DECLARE_EVENT)
};

}  // namespace Orvane
