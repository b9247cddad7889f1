/*
 * Checks the binding of methods to state callbacks by their names: a prefix, the state's name and
 * the event, as in GlobalStateMenuEnter. A class lists its marked methods in a table; subscribing
 * resolves the entries of one kind to a state and one of its callback lists, caches the result by
 * class and kind, and then adds the callbacks. Transitions of the two machines run them, and the
 * journal shows the order. The machines must exist before anything subscribes, and the cache must
 * be cleared before they are destroyed, as it points at their states.
 */
#include "framework/statemachines/SubscribeToStateAttribute.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/Exceptions.h"
#include "framework/statemachines/SubscribeToGlobalStateAttribute.h"
#include "framework/statemachines/SubscribeToUIStateAttribute.h"

using Orvane::BaseGlobalStateMachine;
using Orvane::BaseUIStateMachine;
using Orvane::CreateStateMachine;
using Orvane::GlobalState;
using Orvane::State;
using Orvane::StateMethod;
using Orvane::StateMethodKind;
using Orvane::StateMethodTable;
using Orvane::UIClass;
using Orvane::Attributes::SubscribeToGlobalStateAttribute;
using Orvane::Attributes::SubscribeToStateAttribute;
using Orvane::Attributes::SubscribeToUIStateAttribute;

namespace {

std::vector<std::string> journal;
using Strings = std::vector<std::string>;

// The short names of the nested classes become the state names, so Phases::Menu is the state
// "Menu". The two extra states are registered by name in the constructor as plain GlobalState
// objects.
class Phases : public BaseGlobalStateMachine {
 public:
  class Menu : public GlobalState {};
  class Game : public GlobalState {};
  class Finish : public GlobalState {};
  class MainMenu : public GlobalState {};
  class Level2 : public GlobalState {};
  ORVANE_STATE_CLASSES(Phases, BaseGlobalStateMachine, Menu, Game, Finish, MainMenu, Level2)

  explicit Phases(Orvane::StateMachineKey key) : BaseGlobalStateMachine(key) {
    // States whose names only Unicode's lowercase class cuts right.
    for (const char* name : {"Über", "Menü"}) RegisterState(name, std::make_unique<GlobalState>());
  }
};

class Screen : public Orvane::IPresentation {
 public:
  void Show() override {}
  void Hide() override {}
};
// Shares its short name with Phases::Menu, so only the prefix and the machine tell the two states
// apart.
class Menu : public Screen {};
class HUD : public Screen {};
constexpr UIClass uiClasses[] = {UIClass::Screen<Menu>(), UIClass::Screen<HUD>()};

class Screens : public BaseUIStateMachine {
 public:
  explicit Screens(Orvane::StateMachineKey key) : BaseUIStateMachine(key, {uiClasses}) {}
};

class Machines : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  // The cache points at these machines' states; they go with the test.
  void TearDown() override { SubscribeToStateAttribute::ClearInfoCache(); }
  // The members are made before SetUp and destroyed after TearDown, so the cache is cleared while
  // the states still exist. Subscribe takes no machine argument and finds the living machine by
  // itself.
  std::unique_ptr<Phases> phases = CreateStateMachine<Phases>();
  std::unique_ptr<Screens> screens = CreateStateMachine<Screens>();

  // Counts the callbacks on the state's enter list, which shows whether a binding was really
  // added.
  std::size_t EnterCount(std::string_view state) { return phases->GetState(state).enter.Count(); }
};

// Catches only Orvane's own exceptions; one of another type passes through and fails the test. The
// text "no failure" stands for a normal return.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Orvane::Exceptions::Exception& e) {
    return e.what();
  }
  return "no failure";
}

}  // namespace

TEST_F(Machines, MethodNamesResolveToTheirStateAndList) {
  struct Case {
    const char* methodName;
    bool ui;
    const char* state;     // the state bound, or null when resolution fails
    // Name of the callback list when a state is expected, otherwise the whole failure message.
    const char* listOrMessage;
  };
  // The part after the prefix is cut into words: the last is the event, and the others joined are
  // the state, so GlobalStateMainMenuEnter gives MainMenu and Enter. The state is checked before
  // the event. GlobalStateMenu leaves an empty state name and fails on that, while
  // GlobalStateGameMenu finds Game and fails only on the event word Menu.
  const Case cases[] = {
      {"GlobalStateMenuEnter", false, "Menu", "enter"},
      {"GlobalStateGameUpdate", false, "Game", "update"},
      {"GlobalStateFinishExit", false, "Finish", "exit"},
      {"UIStateMenuExit", true, "Menu", "exit"},
      {"GlobalStateMainMenuEnter", false, "MainMenu", "enter"},  // Main Menu Enter
      {"GlobalStateLevel2Enter", false, "Level2", "enter"},      // Level 2 Enter
      {"UIStateHUDEnter", true, "HUD", "enter"},                 // HUD Enter
      {"GlobalStateMenuENTER", false, "Menu", "enter"},          // the event word's case does not matter
      {"GlobalStateÜberEnter", false, "Über", "enter"},          // Ü is not lowercase, ü and r are
      {"GlobalStateMenüEnter", false, "Menü", "enter"},
      // Menu Late Update: the lists lateUpdate and fixedUpdate cannot be reached.
      {"GlobalStateMenuLateUpdate", false, nullptr,
       "There is no state MenuLate\nPlease make sure you are using right method name convention:\n"
       "GlobalStateNameEnter or UIStateMenuExit"},
      {"GlobalStateMenuFixedUpdate", false, nullptr,
       "There is no state MenuFixed\nPlease make sure you are using right method name convention:\n"
       "GlobalStateNameEnter or UIStateMenuExit"},
      {"GlobalStateMenuStart", false, nullptr, "Not supported event Start"},
      {"GlobalStateMenu", false, nullptr,  // Menu is taken for the event word, leaving no state name
       "There is no state \nPlease make sure you are using right method name convention:\n"
       "GlobalStateNameEnter or UIStateMenuExit"},
      {"GlobalStateGameMenu", false, nullptr, "Not supported event Menu"},
      {"UIStateGameEnter", true, nullptr,
       "There is no state Game\nPlease make sure you are using right method name convention:\n"
       "GlobalStateNameEnter or UIStateMenuExit"},
      {"GlobalState", false, nullptr,  // nothing after the prefix
       "There is no state \nPlease make sure you are using right method name convention:\n"
       "GlobalStateNameEnter or UIStateMenuExit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.methodName);
    const StateMethod method{c.methodName, c.ui ? StateMethodKind::UIState : StateMethodKind::GlobalState, true, nullptr};
    // Neither machine class converts to the other, so one branch is cast to the shared interface
    // to give the conditional a common type.
    Orvane::IStateMachine& machine = c.ui ? static_cast<Orvane::IStateMachine&>(*screens) : *phases;
    const std::string_view prefix =
        c.ui ? SubscribeToUIStateAttribute::methodKeyPrefix : SubscribeToGlobalStateAttribute::methodKeyPrefix;
    const SubscribeToStateAttribute::MethodInfo info{&method, nullptr};
    if (c.state == nullptr) {
      EXPECT_EQ(MessageOf([&] { SubscribeToStateAttribute::CreateTypeInfo(machine, info, prefix); }), c.listOrMessage);
      continue;
    }
    const SubscribeToStateAttribute::TypeInfo bound = SubscribeToStateAttribute::CreateTypeInfo(machine, info, prefix);
    // Addresses are compared, so the binding must point at the machine's own state object and not
    // at a copy.
    EXPECT_EQ(bound.state, &machine.GetState(c.state));
    std::string listName;
    // The binding identifies its list without naming it, so the name is looked up among all
    // callback lists. Without a match listName stays empty and the comparison fails.
    for (const State::CallbackList& list : State::CallbackLists())
      if (list.list == bound.eventInfo) listName = list.name;
    EXPECT_EQ(listName, c.listOrMessage);
  }
}

namespace {

// Bound to the global machine by instance.
class Listener {
 public:
  explicit Listener(std::string name_) : name(std::move(name_)) {}
  void GlobalStateMenuEnter() { journal.push_back(name + " menu enter"); }
  void GlobalStateGameEnter() { journal.push_back(name + " game enter"); }
  void GlobalStateMenuExit() { journal.push_back(name + " menu exit"); }
  void UIStateMenuEnter() { journal.push_back(name + " ui menu enter"); }
  // Both kinds stand in one table. A subscription takes only the entries of its own kind, in the
  // order written here.
  ORVANE_STATE_METHODS(Listener, void,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuExit),
                       ORVANE_UI_STATE_METHOD(UIStateMenuEnter))
  std::string name;
};

class Unmarked {};

// Marks a method as global although its name has the UI prefix, so the prefix check fails.
class Misnamed {
 public:
  static void UIStateMenuExit() {}
  ORVANE_STATE_METHODS(Misnamed, void, ORVANE_GLOBAL_STATE_METHOD(UIStateMenuExit))
};

// The entry that cannot be resolved stands between two good ones, so a test can tell what was
// handled before the failure from what would have come after it.
class PartlyWrong {
 public:
  static void GlobalStateMenuEnter() { journal.push_back("partly menu"); }
  static void GlobalStateNowhereEnter() {}
  static void GlobalStateGameEnter() {}
  ORVANE_STATE_METHODS(PartlyWrong, void,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateNowhereEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter))
};

// Inherits the base's instance methods; a static one is not inherited; one listed again is once.
class Base {
 public:
  virtual ~Base() = default;
  virtual void GlobalStateMenuEnter() { journal.push_back("base menu"); }
  void GlobalStateGameEnter() { journal.push_back("base game"); }
  static void GlobalStateFinishEnter() { journal.push_back("base finish"); }
  ORVANE_STATE_METHODS(Base, void,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishEnter))
};
// With a virtual function and a data member it takes up room at the front of Derived in the common
// ABIs, so a Derived pointer has to be adjusted before a method of Base can be called through it.
class Padding {
 public:
  virtual ~Padding() = default;
  int padding = 0;
};
class Derived : public Padding, public Base {  // Base is not at offset 0
 public:
  void GlobalStateMenuEnter() override { journal.push_back("derived menu"); }
  void GlobalStateGameExit() { journal.push_back("derived game exit"); }
  ORVANE_STATE_METHODS(Derived, Base,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameExit),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter))
};
// Name lookup finds Base::StateMethods for this class, so it is bound by Base's table.
class NoTableOfItsOwn : public Base {};

}  // namespace

TEST_F(Machines, AnInstancesMethodsRunWithTheirStatesInDeclarationOrder) {
  Listener first("first");
  SubscribeToGlobalStateAttribute::Subscribe(&first);
  SubscribeToUIStateAttribute::Subscribe(&first);
  phases->Init<Phases::Menu>();
  phases->ChangeState<Phases::Game>();
  screens->Init<Menu>();
  // The switch from Menu to Game runs the exit of the old state before the enter of the new one.
  // The UI method runs only when Screens enters its own Menu.
  EXPECT_EQ(journal, (Strings{"first menu enter", "first menu exit", "first game enter", "first ui menu enter"}));
}

TEST_F(Machines, TwoInstancesShareOneResolutionAndUnsubscribeSeparately) {
  Listener first("first"), second("second");
  SubscribeToGlobalStateAttribute::Subscribe(&first);
  // Keeps the address of the cached result; the same address after the second subscription shows
  // that both instances share it.
  const auto* resolved = &SubscribeToStateAttribute::GetTypesInfo(StateMethodKind::GlobalState, *phases,
                                                                   Listener::StateMethods(), "GlobalState");
  SubscribeToGlobalStateAttribute::Subscribe(&second);
  EXPECT_EQ(&SubscribeToStateAttribute::GetTypesInfo(StateMethodKind::GlobalState, *phases, Listener::StateMethods(),
                                                     "GlobalState"),
            resolved);
  // Only the global kind was asked for, and the cache is kept apart for each kind.
  EXPECT_FALSE(SubscribeToStateAttribute::IsHasInfoCache(StateMethodKind::UIState, Listener::StateMethods()));
  phases->Init<Phases::Menu>();
  EXPECT_EQ(journal, (Strings{"first menu enter", "second menu enter"}));
  SubscribeToGlobalStateAttribute::Unsubscribe(&first);
  journal.clear();
  phases->ChangeState<Phases::Game>();
  phases->ChangeState<Phases::Menu>();
  EXPECT_EQ(journal, (Strings{"second menu exit", "second game enter", "second menu enter"}));
}

TEST_F(Machines, AClassWithoutMarkedMethodsBindsNothing) {
  Unmarked unmarked;
  SubscribeToGlobalStateAttribute::Subscribe(&unmarked);
  SubscribeToUIStateAttribute::Unsubscribe(&unmarked);
  EXPECT_EQ(EnterCount("Menu"), 0u);
}

TEST_F(Machines, AMethodWithoutThePrefixFailsTheNameConvention) {
  EXPECT_EQ(MessageOf([] { SubscribeToGlobalStateAttribute::SubscribeStatic<Misnamed>(); }),
            "Please make sure you are using right method name convention for method UIStateMenuExit:\n"
            "GlobalStateNameEnter or UIStateMenuExit");
  EXPECT_EQ(MessageOf([] { SubscribeToUIStateAttribute::SubscribeStatic<Misnamed>(); }), "no failure");  // no UI marks
}

TEST_F(Machines, AFailureKeepsTheBindingsResolvedBeforeItInTheCache) {
  // The class resolves before anything is added, so the failing call binds nothing...
  EXPECT_EQ(MessageOf([] { SubscribeToGlobalStateAttribute::SubscribeStatic<PartlyWrong>(); }),
            "There is no state Nowhere\nPlease make sure you are using right method name convention:\n"
            "GlobalStateNameEnter or UIStateMenuExit");
  EXPECT_EQ(EnterCount("Menu"), 0u);
  EXPECT_TRUE(SubscribeToStateAttribute::IsHasInfoCache(StateMethodKind::GlobalState, PartlyWrong::StateMethods()));
  // ...and the partial list is what the class resolves to from now on, without failing.
  EXPECT_EQ(MessageOf([] { SubscribeToGlobalStateAttribute::SubscribeStatic<PartlyWrong>(); }), "no failure");
  EXPECT_EQ(EnterCount("Menu"), 1u);
  // Game exists, but its entry comes after the failed one and so is missing from the cached list.
  EXPECT_EQ(EnterCount("Game"), 0u);
  phases->Init<Phases::Menu>();
  EXPECT_EQ(journal, (Strings{"partly menu"}));
}

TEST_F(Machines, InheritedInstanceMethodsAreBoundOnTheirSubobject) {
  Derived derived;
  SubscribeToGlobalStateAttribute::Subscribe(&derived);
  const auto methods = SubscribeToStateAttribute::GetMethods(Derived::StateMethods());
  Strings names;
  for (const auto& m : methods) names.emplace_back(m.method->name);
  // Derived's own entries come first, in table order. From Base only GlobalStateGameEnter is
  // added: its GlobalStateMenuEnter is a repeat and its GlobalStateFinishEnter is static.
  EXPECT_EQ(names, (Strings{"GlobalStateGameExit", "GlobalStateMenuEnter", "GlobalStateGameEnter"}));
  phases->Init<Phases::Menu>();
  phases->ChangeState<Phases::Game>();
  phases->ChangeState<Phases::Finish>();
  // Entering Finish adds no line, since Base's static method was not bound; the last line comes
  // from leaving Game.
  EXPECT_EQ(journal, (Strings{"derived menu", "base game", "derived game exit"}));
  SubscribeToGlobalStateAttribute::Unsubscribe(&derived);
  EXPECT_EQ(EnterCount("Menu"), 0u);
  EXPECT_EQ(EnterCount("Game"), 0u);

  // A class without a table of its own binds its base's methods on its base part.
  NoTableOfItsOwn plain;
  journal.clear();
  SubscribeToGlobalStateAttribute::Subscribe(&plain);
  phases->ChangeState<Phases::Menu>();
  EXPECT_EQ(journal, (Strings{"base menu"}));
}

namespace {
class StaticOnly {
  // Private, yet it can be bound: the table is made inside the class, where the name is
  // accessible.
  static void GlobalStateFinishEnter() { journal.push_back("static finish"); }

 public:
  ORVANE_STATE_METHODS(StaticOnly, void, ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishEnter))
};
}  // namespace

TEST_F(Machines, StaticBindingBindsStaticMethodsAndRefusesInstanceMethods) {
  SubscribeToGlobalStateAttribute::SubscribeStatic<StaticOnly>();
  phases->Init<Phases::Finish>();
  EXPECT_EQ(journal, (Strings{"static finish"}));
  // Static callbacks have no target object, so they are removed through the table with a null
  // instance.
  SubscribeToGlobalStateAttribute::Unsubscribe(StaticOnly::StateMethods(), nullptr);
  EXPECT_EQ(EnterCount("Finish"), 0u);
  // The first entry of Listener needs an object, and a static subscription has none to offer.
  EXPECT_EQ(MessageOf([] { SubscribeToGlobalStateAttribute::SubscribeStatic<Listener>(); }),
            "Method GlobalStateMenuEnter of Listener is an instance method: bind it with an instance");
}

TEST(SubscribeToStateAttribute, SubscribingBeforeTheMachineExistsFailsWithItsMessage) {
  // No fixture is used here, so no machine exists. The test relies on any test run before it
  // having destroyed its machines and cleared the cache; otherwise the messages or the final cache
  // check would differ.
  Listener listener("early");
  EXPECT_EQ(MessageOf([&] { SubscribeToGlobalStateAttribute::Subscribe(&listener); }),
            "There is no global state machine.");
  EXPECT_EQ(MessageOf([&] { SubscribeToUIStateAttribute::Subscribe(&listener); }), "There is no ui state machine.");
  EXPECT_FALSE(SubscribeToStateAttribute::IsHasInfoCache(Listener::StateMethods()));
}
