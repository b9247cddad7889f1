/*
 * Turns the global phases, the Back key and platform pauses into screen changes and popups.
 * OnConstructed hooks the machine to the global phases and to two events. From then on the phase
 * methods change the screen, while OnUpdate and OnApplicationPaused look at the popup stack and
 * ask IsGlobalGame before they open the pause popup.
 */
#include "game/flow/UIStateMachine.h"

#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "game/flow/GlobalStateMachine.h"
#include "engine/core/World.h"
#include "framework/kernel/Events.h"
#include "game/flow/popups/PausePopup.h"
#include "game/flow/popups/Popup.h"
#include "game/flow/popups/SettingsPopup.h"
#include "game/flow/screens/Fade.h"
#include "game/flow/screens/Finish.h"
#include "game/flow/screens/Game.h"
#include "game/flow/screens/Menu.h"
#include "game/flow/screens/Preloader.h"
#include "game/flow/screens/Screen.h"

namespace Orvane::Application::Controllers {
namespace {

// The constructor hands the base this list and no other, so a new screen or popup needs an entry
// here.
constexpr UIClass gameClasses[] = {
    UIClass::Screen<Screens::Screen>(),
    UIClass::Popup<Popups::Popup>(),
    UIClass::Screen<Screens::Preloader>(),
    UIClass::Screen<Screens::Menu>(),
    UIClass::Screen<Screens::Game>(),
    UIClass::Screen<Screens::Finish>(),
    UIClass::Screen<Screens::Fade>(),
    UIClass::State<UIStateMachine::Finish>(),
    UIClass::Popup<Popups::PausePopup>(),
    UIClass::Popup<Popups::SettingsPopup>(),
};

}  // namespace

std::span<const UIClass> UIStateMachine::GameClasses() { return gameClasses; }

void UIStateMachine::Finish::CloseState() {
  BaseGlobalStateMachine::GetInstance().ChangeState<GlobalStateMachine::Menu>();
}

UIStateMachine::UIStateMachine(StateMachineKey key) : BaseUIStateMachine(key, {GameClasses()}) {}

// Undoes OnConstructed: the handlers are bound to `this` and would otherwise be called on a
// destroyed object. The global machine may already be gone, so it is looked up with FindInstance
// and the last step is skipped when there is none.
UIStateMachine::~UIStateMachine() {
  Events::Update -= Bind<&UIStateMachine::OnUpdate>(this);
  Events::ApplicationPaused -= Bind<&UIStateMachine::OnApplicationPaused>(this);
  if (BaseGlobalStateMachine::FindInstance() != nullptr) Attributes::SubscribeToGlobalStateAttribute::Unsubscribe(this);
}

void UIStateMachine::RuntimeInitializeOnLoadMethod() {
  // The machine lives for the process: it is held by the base's instance pointer and never freed.
  static_cast<void>(CreateStateMachine<UIStateMachine>().release());
}

// The base step runs first, so its single-instance check comes before any handler is bound to this
// object.
void UIStateMachine::OnConstructed() {
  BaseUIStateMachine::OnConstructed();
  Attributes::SubscribeToGlobalStateAttribute::Subscribe(this);
  Events::Update += Bind<&UIStateMachine::OnUpdate>(this);
  Events::ApplicationPaused += Bind<&UIStateMachine::OnApplicationPaused>(this);
}

void UIStateMachine::OnUpdate() {
  const engine::World* world = engine::World::TryActive();
  // One press does one thing: with a popup open during a level it closes that popup, and only a
  // further press with the stack empty opens the pause popup.
  if (world == nullptr || !world->input().backPressed()) return;
  // Back closes the top popup; during a level it pauses; elsewhere it leaves the game.
  if (!GetPopupsStack().empty()) {
    CloseCurrentPopup();
  } else if (IsGlobalGame()) {
    ShowPopup<Popups::PausePopup>();
  } else if (engine::World* active = engine::World::TryActive()) {
    // Fetched again because `world` above points to a const World.
    active->RequestQuit();
  }
}

// The flag is ignored, so both of its values are handled alike; the empty-stack test keeps a
// second pause popup from opening over the first.
void UIStateMachine::OnApplicationPaused(bool /*state*/) {
  if (IsGlobalGame() && GetPopupsStack().empty() && Popups::SettingsPopup::IsPauseOnFocusLossEnabled()) {
    ShowPopup<Popups::PausePopup>();
  }
}

bool UIStateMachine::IsGlobalGame() {
  const BaseGlobalStateMachine* global = BaseGlobalStateMachine::FindInstance();
  // The null tests come first: there may be no machine yet, or one that has not entered a state,
  // and both count as not in a level.
  return global != nullptr && global->GetCurrentState() != nullptr &&
         global->GetCurrentStateName() == ShortNameOf<GlobalStateMachine::Game>();
}

void UIStateMachine::GlobalStateMenuEnter() { ChangeScreen<Screens::Menu>(); }
void UIStateMachine::GlobalStateGameEnter() { ChangeScreen<Screens::Game>(); }
void UIStateMachine::GlobalStateFinishEnter() { ChangeScreen<Screens::Finish>(); }

}  // namespace Orvane::Application::Controllers
