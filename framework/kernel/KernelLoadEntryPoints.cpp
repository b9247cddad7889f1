/*
 * Hooks the kernel into engine start-up in two steps. The director is created before the first
 * scene loads; after it, the events object becomes the receiver of native messages, which are then
 * delivered in each frame's Input phase.
 */
#include "framework/kernel/KernelLoadEntryPoints.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/World.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/NativePlugin.h"

namespace Orvane {
namespace {

// The component on the "events" object; the native receiver forwards to it.
Events* eventsReceiver = nullptr;

// Returns false while no Events component exists or when it refuses the method; DeliverMessages
// then logs the message and drops it.
bool DeliverToEvents(std::string_view method, const std::string& argument) {
  return eventsReceiver != nullptr && eventsReceiver->ReceiveNativeMessage(method, argument);
}

void CreateEventsObject(engine::World& world) {
  engine::GameObject& object = world.CreateObject(std::string(Events::instanceName));
  // Set before the receiver is installed, so delivery finds the component.
  eventsReceiver = &object.AddComponent<Events>();
  Native::NativePlugin::SetReceiver(&DeliverToEvents);
  world.AddSystem(engine::FramePhase::Input, [] { Native::NativePlugin::DeliverMessages(); });
}

}  // namespace

void AddKernelLoadEntryPoints(engine::LoadPhases& phases, engine::World& world) {
  phases.Add(engine::LoadPhase::BeforeSceneLoad, "Director.Create", [&world] { Directors::Director::Create(world); });
  phases.Add(engine::LoadPhase::AfterSceneLoad, "Events.CreateReceiver", [&world] { CreateEventsObject(world); });
}

}  // namespace Orvane
