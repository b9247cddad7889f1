// The director binds each initialisation type's state methods at the type's turn.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LoadPhases.h"
#include "engine/core/World.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/KernelLoadEntryPoints.h"
#include "framework/kernel/StaticInitialization.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "framework/statemachines/InitializationRow.h"

using Orvane::InitializationRow;
using Orvane::InitializationTables;
using Orvane::InitializationType;
using Orvane::Directors::Director;

namespace {

std::vector<std::string> journal;

// A global machine whose single state, Menu, is the target of MenuManager's enter method.
class Phases : public Orvane::BaseGlobalStateMachine {
 public:
  class Menu : public Orvane::GlobalState {};
  ORVANE_STATE_CLASSES(Phases, BaseGlobalStateMachine, Menu)
  explicit Phases(Orvane::StateMachineKey key) : BaseGlobalStateMachine(key) {}
};

// Its Show and Hide do nothing, as the test needs just a screen state with this name to bind to.
class MenuScreen : public Orvane::IPresentation {
 public:
  void Show() override {}
  void Hide() override {}
};
constexpr Orvane::UIClass uiClasses[] = {Orvane::UIClass::Screen<MenuScreen>()};
class Screens : public Orvane::BaseUIStateMachine {
 public:
  explicit Screens(Orvane::StateMachineKey key) : BaseUIStateMachine(key, {uiClasses}) {}
};

class Plain : public Orvane::StaticInitialization<Plain> {
  // Lets the base class call Initialize although it is private.
  friend StaticInitialization<Plain>;
  static void Initialize() { journal.push_back("init Plain"); }
};

class MenuManager : public Orvane::StaticInitialization<MenuManager> {
  friend StaticInitialization<MenuManager>;
  static void Initialize() { journal.push_back("init MenuManager"); }
  // The method's name selects its target: GlobalState, then the state Menu, then the event Enter.
  // UIStateMenuScreenExit likewise goes to the exit event of MenuScreen in the UI machine.
  static void GlobalStateMenuEnter() { journal.push_back("menu entered"); }
  static void UIStateMenuScreenExit() { journal.push_back("menu screen left"); }

 public:
  ORVANE_STATE_METHODS(MenuManager, StaticInitialization<MenuManager>,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                       ORVANE_UI_STATE_METHOD(UIStateMenuScreenExit))
};

// Row order sets the order of turns, so Plain is initialised before MenuManager.
constexpr InitializationType table[] = {
    InitializationRow<Plain>("Plain", "Orvane.Managers"),
    InitializationRow<MenuManager>("MenuManager", "Orvane.Managers"),
};

}  // namespace

TEST(DirectorBinding, RowsBindStateMethodsOnlyForTypesThatListThem) {
  // Plain lists no state methods, so its row holds null in both binding pointers.
  EXPECT_EQ(table[0].bindGlobalStateSubscribers, nullptr);
  EXPECT_EQ(table[0].bindUIStateSubscribers, nullptr);
  EXPECT_NE(table[1].bindGlobalStateSubscribers, nullptr);
  EXPECT_NE(table[1].bindUIStateSubscribers, nullptr);
}

TEST(DirectorBinding, EachTypesMethodsAreBoundAtItsTurnEvenWhenItWasInitialisedBefore) {
  // Both machines are made before the director runs, so the states exist when the methods are
  // bound to them.
  auto phases = Orvane::CreateStateMachine<Phases>();
  auto screens = Orvane::CreateStateMachine<Screens>();
  engine::World world;
  engine::LoadPhases loadPhases;
  // The tables are shared by the process; clearing them leaves this test's two rows as the whole
  // start-up.
  InitializationTables::Clear();
  InitializationTables::Add(table);
  Orvane::AddKernelLoadEntryPoints(loadPhases, world);
  loadPhases.RunAll();

  // Logs "init MenuManager" at once, ahead of Plain. The expected list has that line a single
  // time, so its later turn binds the methods without initialising again.
  MenuManager::EnsureInitialized();  // used before its turn
  Director::Initialize([](float, const std::string& name) { journal.push_back("progress " + name); });
  Orvane::State& menu = phases->GetState("Menu");
  Orvane::State& menuScreen = screens->GetState("MenuScreen");
  world.RunFrame(1.0f / 60);  // Plain's turn
  world.RunFrame(1.0f / 60);  // MenuManager reported
  // Still empty after the early initialisation and two frames, which shows that binding waits for
  // the type's own turn in the third.
  EXPECT_TRUE(menu.enter.IsEmpty());
  world.RunFrame(1.0f / 60);  // MenuManager's turn
  EXPECT_EQ(menu.enter.Count(), 1u);
  EXPECT_EQ(menuScreen.exit.Count(), 1u);
  EXPECT_EQ(journal, (std::vector<std::string>{"init MenuManager", "progress Plain", "init Plain", "progress MenuManager"}));

  journal.clear();
  // Entering Menu raises its enter event, which runs the bound method and logs "menu entered".
  phases->Init<Phases::Menu>();
  screens->Init<MenuScreen>();
  screens->Reset();
  // Raised by hand with no next state. The list holds "menu screen left" once, so the bound method
  // runs a single time across the reset and this call.
  menuScreen.OnExit(nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{"menu entered", "menu screen left"}));
}
