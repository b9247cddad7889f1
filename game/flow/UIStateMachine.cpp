#include "game/flow/UIStateMachine.h"

#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/popups/Popup.h"
#include "game/flow/screens/Fade.h"
#include "game/flow/screens/Finish.h"
#include "game/flow/screens/Game.h"
#include "game/flow/screens/Menu.h"
#include "game/flow/screens/Preloader.h"
#include "game/flow/screens/Screen.h"

namespace Orvane::Application::Controllers {
namespace {

constexpr UIClass gameClasses[] = {
    UIClass::Screen<Screens::Screen>(),
    UIClass::Popup<Popups::Popup>(),
    UIClass::Screen<Screens::Preloader>(),
    UIClass::Screen<Screens::Menu>(),
    UIClass::Screen<Screens::Game>(),
    UIClass::Screen<Screens::Finish>(),
    UIClass::Screen<Screens::Fade>(),
    UIClass::State<UIStateMachine::Finish>(),
};

}  // namespace

std::span<const UIClass> UIStateMachine::GameClasses() { return gameClasses; }

void UIStateMachine::Finish::CloseState() {
  BaseGlobalStateMachine::GetInstance().ChangeState<GlobalStateMachine::Menu>();
}

UIStateMachine::UIStateMachine(StateMachineKey key) : BaseUIStateMachine(key, {GameClasses()}) {}

UIStateMachine::~UIStateMachine() {
  if (BaseGlobalStateMachine::FindInstance() != nullptr) Attributes::SubscribeToGlobalStateAttribute::Unsubscribe(this);
}

void UIStateMachine::RuntimeInitializeOnLoadMethod() {
  // The machine lives for the process: it is held by the base's instance pointer and never freed.
  static_cast<void>(CreateStateMachine<UIStateMachine>().release());
}

void UIStateMachine::OnConstructed() {
  BaseUIStateMachine::OnConstructed();
  Attributes::SubscribeToGlobalStateAttribute::Subscribe(this);
}

void UIStateMachine::GlobalStateMenuEnter() { ChangeScreen<Screens::Menu>(); }
void UIStateMachine::GlobalStateGameEnter() { ChangeScreen<Screens::Game>(); }
void UIStateMachine::GlobalStateFinishEnter() { ChangeScreen<Screens::Finish>(); }

}  // namespace Orvane::Application::Controllers
