/*
 * Drives start-up and the per-frame events from one scene component whose flags are static. Create
 * makes the component, Awake records and subscribes it, and Initialize then starts a routine that
 * works through the kept table rows. That routine sets no flags itself: it raises events, and the
 * director's own handlers set the flags that open the gate in Update and LateUpdate.
 */
#include "framework/kernel/Director.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"

namespace Orvane::Directors {
namespace {

// The two manager namespaces need no marker but must match exactly; a row in Orvane.Managers.Sub,
// say, is kept only with runtimeInitialization set.
bool Kept(const InitializationType& type) {
  if (type.ns == "Orvane.Managers" || type.ns == "Orvane.Application.Managers") return true;
  return type.ns.starts_with("Orvane") && type.runtimeInitialization;
}

}  // namespace

Director& Director::Create(engine::World& world) {
  if (state.instance != nullptr) throw std::logic_error("The director exists already");
  engine::GameObject& object = world.CreateObject(std::string(instanceName));
  Director& director = object.AddComponent<Director>();
  return director;
}

void Director::Awake() {
  state.instance = this;
  Subscribe();
  HideInHierarchy();
}

// Only the instance is cleared, and only if it is this one; initializeCalled outlives the object
// and still blocks a second Initialize.
void Director::OnDestroy() {
  Unsubscribe();
  if (state.instance == this) state.instance = nullptr;
}

void Director::Subscribe() {
  Events::ApplicationLoaded += Bind<&Director::OnApplicationLoaded>(this);
  Events::ApplicationStarted += Bind<&Director::OnApplicationStarted>(this);
  Events::ApplicationFinished += Bind<&Director::OnApplicationFinished>(this);
  Events::PostReset += Bind<&Director::OnPostReset>(this);
}

// Must mirror Subscribe: the events hold a plain pointer to this director, and an entry left
// behind would be called after its destruction.
void Director::Unsubscribe() {
  Events::ApplicationLoaded -= Bind<&Director::OnApplicationLoaded>(this);
  Events::ApplicationStarted -= Bind<&Director::OnApplicationStarted>(this);
  Events::ApplicationFinished -= Bind<&Director::OnApplicationFinished>(this);
  Events::PostReset -= Bind<&Director::OnPostReset>(this);
}

void Director::OnApplicationLoaded() { state.isApplicationLoaded = true; }
void Director::OnApplicationStarted() { state.isApplicationStarted = true; }
void Director::OnApplicationFinished() {
  state.isApplicationLoaded = false;
  state.isApplicationStarted = false;
}
void Director::OnPostReset() { state.isApplicationReset = true; }

void Director::Initialize(InitStepDelegate delegate) {
  if (state.instance == nullptr) {
    throw std::logic_error("Director.Initialize was called before the director exists");
  }
  if (!delegate) throw std::invalid_argument("Director.Initialize needs a progress callback");
  if (state.initializeCalled) throw std::logic_error("Director.Initialize was called twice");
  // Set after the checks, so a rejected call can be repeated, and before StartRoutine, whose first
  // step runs the callback and could re-enter here.
  state.initializeCalled = true;
  state.instance->StartRoutine(state.instance->InitializeEnumerator(std::move(delegate)));
}

std::vector<InitializationType> Director::GetInitializationTypes() {
  std::vector<InitializationType> types;
  for (const InitializationType& row : InitializationTables::AllRows())
    if (Kept(row)) types.push_back(row);
  if (types.empty()) {
    throw Exceptions::Exception(
        "Unfortunately, it was not possible to determine a sufficient number of classes for initialization.");
  }
  return types;
}

// The callback is taken by value so that the coroutine keeps its own copy across suspensions.
engine::Routine Director::InitializeEnumerator(InitStepDelegate delegate) {
  const std::vector<InitializationType> types = GetInitializationTypes();
  const float count = static_cast<float>(types.size());
  float typesCounter = 0.0f;
  for (const InitializationType& type : types) {
    // With four types the reports are 0, 0.25, 0.5 and 0.75. Reporting before the yield leaves a
    // frame for showing the name before initialize runs.
    delegate(typesCounter / count, std::string(type.name));
    typesCounter += 1.0f;
    co_await engine::NextFrame{};

    type.initialize();
    if (type.bindGlobalStateSubscribers != nullptr) type.bindGlobalStateSubscribers();
    if (type.bindUIStateSubscribers != nullptr) type.bindUIStateSubscribers();
    co_await engine::NextFrame{};
  }
  Events::ApplicationLoaded.Call();
  Events::ApplicationStarted.Call();
  Events::RequestReset();
}

void Director::Start() { Events::DirectorStarted.Call(); }

void Director::Update() {
  if (IsApplicationStartedAndReset()) Events::Update.Call();
}

void Director::LateUpdate() {
  if (IsApplicationStartedAndReset()) Events::LateUpdate.Call();
}

namespace {

// Raises ApplicationPaused or ApplicationResumed when the application's running state changes.
void RunningMayHaveChanged(bool wasRunning, bool isRunning) {
  if (wasRunning == isRunning) return;
  if (isRunning) {
    Events::ApplicationResumed.Call();
  } else {
    Events::ApplicationPaused.Call(false);
  }
}

}  // namespace

void Director::OnApplicationFocus(bool focus) {
  // Read before the field changes, so both states can be compared. Focus lost and then paused
  // gives true to false, then false to false: one event.
  const bool wasRunning = state.hasFocus && !state.paused;
  state.hasFocus = focus;
  RunningMayHaveChanged(wasRunning, state.hasFocus && !state.paused);
}

void Director::OnApplicationPause(bool paused) {
  const bool wasRunning = state.hasFocus && !state.paused;
  state.paused = paused;
  RunningMayHaveChanged(wasRunning, state.hasFocus && !state.paused);
}

void Director::OnApplicationQuit() { Events::ApplicationFinished.Call(); }

}  // namespace Orvane::Directors
