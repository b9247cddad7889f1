// Presentations: show and hide with and without animation, their interleavings, button locking,
// the start step, hiding at reset, screens and popups linked to the UI machine, panels and their
// data files.
#include "framework/entities/Presentation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/ResourceError.h"
#include "framework/entities/Button.h"
#include "framework/entities/Panel.h"
#include "framework/entities/Popup.h"
#include "framework/entities/Screen.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "tests/framework/entities/PrefabFixture.h"

namespace prefabtest {
namespace {

using Orvane::BaseUIStateMachine;
using Orvane::UIClass;
using Orvane::Entities::Button;
using Strings = std::vector<std::string>;

// Every hook writes its name to the journal before the base behaviour.
template <class Base>
class Recording : public Base {
 public:
  void OnStartShowing() override {
    journal.push_back("start showing");
    Base::OnStartShowing();
  }
  void OnFinishShowing() override {
    journal.push_back("finish showing");
    Base::OnFinishShowing();
  }
  void OnStartHiding() override {
    journal.push_back("start hiding");
    Base::OnStartHiding();
  }
  void OnFinishHiding() override {
    journal.push_back("finish hiding");
    Base::OnFinishHiding();
  }
  // Only records: unlike the four hooks above, it makes no base call.
  void OnDispose() override { journal.push_back("dispose"); }
  bool IsShowAvailable() override { return showAvailable; }
  bool IsDisposeOnStartNeeded() override { return disposeOnStart; }
  bool IsHideOnResetNeeded() override { return hideOnReset; }

  // Plain fields behind the three overrides, so a test can change an answer after placing the
  // object and before the frame or call that asks for it.
  bool showAvailable = true;
  bool disposeOnStart = true;
  bool hideOnReset = true;
};

class Overlay : public Recording<Orvane::Presentations::Presentation> {};
// The class names matter: the machine finds states by them, as in GetState("Menu"), and panel data
// files spell them out. Renaming a class here means changing those strings too.
class Menu : public Recording<Orvane::Screens::Screen> {};
class Game : public Recording<Orvane::Screens::Screen> {};
class Settings : public Recording<Orvane::Popups::Popup> {};
class Rate : public Recording<Orvane::Popups::Popup> {};
class Currency : public Recording<Orvane::Panels::Panel> {};

// A screen missing from this list has no state, which the Stranger test relies on. A listed one
// can be entered without a placed object, as the panel tests do with Menu and Settings.
constexpr UIClass uiClasses[] = {
    UIClass::Screen<Menu>(), UIClass::Screen<Game>(), UIClass::Popup<Settings>(), UIClass::Popup<Rate>()};

class UIMachine : public BaseUIStateMachine {
 public:
  explicit UIMachine(Orvane::StateMachineKey key) : BaseUIStateMachine(key, {uiClasses}) {}
};

class PresentationTest : public PrefabFixture {
 protected:
  // A presentation placed as the scene assembly places one: created, subscribed; its first frame
  // then runs the start step.
  template <class T>
  T& Place(const std::string& name, float showTime = 0.0f, float hideTime = 0.0f) {
    T& p = world.CreateObject(name).AddComponent<T>();
    // The times are set before creation. Both default to zero, which makes show and hide complete
    // within the call.
    p.showingAnimationTime = showTime;
    p.hidingAnimationTime = hideTime;
    // The presentation counts as created from here until its start step hides it, so most tests
    // call Run() once before they show anything.
    p.Create(true);
    p.Subscribe();
    return p;
  }
  Button& AddButton(Orvane::Presentations::Presentation& p, const std::string& name, bool active = true) {
    // Parented under the presentation, because a show collects the buttons found below it.
    engine::GameObject& object = world.CreateObject(name, &p.transform());
    object.SetActive(active);
    return object.AddComponent<Button>();
  }
  // Runs `action` and returns what the journal got meanwhile.
  template <class F>
  Strings During(F&& action) {
    // Drops earlier entries, so the result holds only what the action caused. The journal keeps
    // those entries afterwards, and some tests go on reading it.
    journal.clear();
    action();
    return journal;
  }
};

TEST_F(PresentationTest, TheStartStepHidesWithoutTheDisposeHookUnlessAskedToStayShown) {
  Overlay& hidden = Place<Overlay>("Hidden");
  Overlay& shown = Place<Overlay>("Shown");
  // Set between placing and the first frame, since the start step asks for it in that frame.
  shown.disposeOnStart = false;
  journal.clear();
  Run();
  EXPECT_FALSE(hidden.IsCreated());
  EXPECT_FALSE(hidden.gameObject().activeSelf());
  EXPECT_TRUE(shown.IsCreated());
  EXPECT_TRUE(shown.gameObject().activeSelf());
  EXPECT_TRUE(journal.empty());  // no dispose hook
}

TEST_F(PresentationTest, WithoutAnimationTimesShowAndHideRunTheirHooksBackToBack) {
  Overlay& p = Place<Overlay>("Overlay");
  Run();
  int actions = 0;
  EXPECT_EQ(During([&] { p.Show([&] { ++actions; }); }), (Strings{"start showing", "finish showing"}));
  EXPECT_EQ(actions, 1);
  EXPECT_TRUE(p.IsCreated());
  EXPECT_TRUE(p.gameObject().activeSelf());
  EXPECT_EQ(During([&] { p.Hide([&] { ++actions; }); }), (Strings{"start hiding", "finish hiding", "dispose"}));
  EXPECT_EQ(actions, 2);
  EXPECT_FALSE(p.gameObject().activeSelf());
}

TEST_F(PresentationTest, AnimatedShowFinishesAfterItsTimeAndThenRunsTheAction) {
  Overlay& p = Place<Overlay>("Overlay", 0.5f, 0.5f);
  Run();
  int actions = 0;
  // Only the start hook runs inside the call; the finish hook and the action wait for the world to
  // be stepped.
  EXPECT_EQ(During([&] { p.Show([&] { ++actions; }); }), (Strings{"start showing"}));
  EXPECT_TRUE(p.IsShowAnimationRunning());
  // One frame is 0.25 s, half of the 0.5 s show, so the action must not have run yet. The three
  // frames below bring the total to 1 s, well past the end.
  Run(1);
  EXPECT_EQ(actions, 0);
  Run(3);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(p.IsShowAnimationRunning());
  EXPECT_EQ(journal.back(), "finish showing");
}

TEST_F(PresentationTest, ShowingAShownPresentationRunsTheActionAtOnceWithoutRestarting) {
  Overlay& p = Place<Overlay>("Overlay", 0.5f);
  Run();
  p.Show();
  // Four frames make 1 s, so the 0.5 s show is over before the second Show.
  Run(4);
  int actions = 0;
  // No hook runs, but the action still does: a caller waiting for the presentation to be visible
  // is answered at once.
  EXPECT_TRUE(During([&] { p.Show([&] { ++actions; }); }).empty());
  EXPECT_EQ(actions, 1);
}

TEST_F(PresentationTest, ShowDuringAHideFinishesTheHideAtOnceAndShowsFromTheStart) {
  Overlay& p = Place<Overlay>("Overlay", 0.0f, 1.0f);
  Run();
  p.Show();
  int hideActions = 0;
  p.Hide([&] { ++hideActions; });
  // 0.25 s into a hide of 1 s, so the next Show meets it half way.
  Run(1);
  EXPECT_TRUE(p.IsHideAnimationRunning());
  // The first "start hiding" was logged before this call and cleared. It appears again because the
  // forced hide runs its whole hook sequence before the show begins.
  EXPECT_EQ(During([&] { p.Show(); }),
            (Strings{"start hiding", "finish hiding", "dispose", "start showing", "finish showing"}));
  EXPECT_TRUE(p.IsCreated());
  Run(8);  // the pending hide died with the dispose: it neither hides again nor calls back
  EXPECT_TRUE(p.IsCreated());
  EXPECT_TRUE(p.gameObject().activeSelf());
  // The interrupted hide's action is dropped, not run early, even though the hide itself was
  // completed.
  EXPECT_EQ(hideActions, 0);
}

TEST_F(PresentationTest, HideDuringAShowCancelsTheShowsCompletionAndKeepsButtonsLockedUntilTheHideEnds) {
  Overlay& p = Place<Overlay>("Overlay", 1.0f, 0.5f);
  Button& button = AddButton(p, "Play");
  Run();
  int showActions = 0;
  p.Show([&] { ++showActions; });
  // The show is 0.25 s into its 1 s, so its completion is still pending when Hide arrives.
  Run(1);
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_EQ(During([&] { p.Hide(); }), (Strings{"start hiding"}));
  // Half of the 0.5 s hide has passed, so the lock taken by the show must still hold.
  Run(1);
  EXPECT_FALSE(button.IsInteractable());
  journal.clear();
  // Two more seconds cover the rest of the hide and also the moment at which the cancelled show
  // would have finished.
  Run(8);
  EXPECT_EQ(journal, (Strings{"finish hiding", "dispose"}));  // never "finish showing"
  EXPECT_EQ(showActions, 0);
  EXPECT_TRUE(button.IsInteractable());
  EXPECT_FALSE(p.IsContentLocked());
}

TEST_F(PresentationTest, ButtonsAreCollectedAtEachShowInactiveOnesIncludedAndLockedWhileAnimating) {
  Overlay& p = Place<Overlay>("Overlay", 0.5f, 0.5f);
  Button& play = AddButton(p, "Play");
  Button& hidden = AddButton(p, "Hidden", false);
  Run();
  p.Show();
  // The comparison is exact, so it also fixes the order: buttons come in the order they were
  // added.
  EXPECT_EQ(p.GetInteractableButtons(), (std::vector<Button*>{&play, &hidden}));
  EXPECT_TRUE(p.IsContentLocked());
  EXPECT_FALSE(play.IsInteractable());
  EXPECT_FALSE(hidden.IsInteractable());
  Run(4);
  EXPECT_FALSE(p.IsContentLocked());
  EXPECT_TRUE(play.IsInteractable());
  p.Hide();
  EXPECT_FALSE(play.IsInteractable());
  Run(4);
  // The lock ends with the hide, so buttons are usable again although the presentation is now
  // hidden.
  EXPECT_TRUE(play.IsInteractable());

  // A button added later joins at the next show.
  Button& later = AddButton(p, "Later");
  p.Show();
  // Play, Hidden and Later: the list is gathered again at each show and does not grow by repeats.
  EXPECT_EQ(p.GetInteractableButtons().size(), 3u);
  EXPECT_FALSE(later.IsInteractable());
}

TEST_F(PresentationTest, WithoutLockingOnShowButtonsStayUsableWhileShowingButNotWhileHiding) {
  Overlay& p = Place<Overlay>("Overlay", 0.5f, 0.5f);
  // The flag covers the show only; the hide below locks the button all the same.
  p.shouldLockContentOnStartShowing = false;
  Button& play = AddButton(p, "Play");
  Run();
  p.Show();
  EXPECT_TRUE(play.IsInteractable());
  Run(4);
  p.Hide();
  EXPECT_FALSE(play.IsInteractable());
}

TEST_F(PresentationTest, ShowThatIsNotAvailableAndHideOfAHiddenOneDoNothing) {
  Overlay& p = Place<Overlay>("Overlay");
  Run();
  p.showAvailable = false;
  int actions = 0;
  EXPECT_TRUE(During([&] { p.Show([&] { ++actions; }); }).empty());
  // The start step has already hidden it, so there is nothing to hide and the action is dropped.
  // This differs from showing a shown presentation, which does run its action.
  EXPECT_TRUE(During([&] { p.Hide([&] { ++actions; }); }).empty());
  EXPECT_TRUE(During([&] { p.InstantShow(); }).empty());
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(p.IsCreated());
}

TEST_F(PresentationTest, ToggleAndTheInstantForms) {
  Overlay& p = Place<Overlay>("Overlay", 1.0f, 1.0f);
  Run();
  // A null action is accepted. The node is created at once, although the animation takes another
  // second.
  p.Toggle(nullptr);
  EXPECT_TRUE(p.IsCreated());
  // The show is still running, so it is cut short and "finish showing" does not appear.
  EXPECT_EQ(During([&] { p.InstantHide(); }), (Strings{"start hiding", "finish hiding", "dispose"}));
  // InstantShow runs the showing hooks without creating the node.
  EXPECT_EQ(During([&] { p.InstantShow(); }), (Strings{"start showing", "finish showing"}));
  EXPECT_FALSE(p.IsCreated());
  // Toggle goes by whether the node is created, so after InstantShow it shows again and does not
  // hide.
  p.Toggle(nullptr);
  EXPECT_TRUE(p.IsCreated());
  p.Toggle(nullptr);
  // Two seconds outlast the 1 s hide that the second toggle started on top of the running show.
  Run(8);
  EXPECT_FALSE(p.IsCreated());
}

TEST_F(PresentationTest, PreResetHidesShownPresentationsAtOnceUnlessTheyStay) {
  Overlay& goes = Place<Overlay>("Goes", 1.0f, 1.0f);
  Overlay& stays = Place<Overlay>("Stays", 1.0f, 1.0f);
  stays.hideOnReset = false;
  Run();
  goes.Show();
  stays.Show();
  Run(8);
  // No frame runs in between, so a hide of 1 s is completed within the call. The hooks appear once
  // because only one of the two presentations reacts.
  EXPECT_EQ(During([] { Orvane::Events::PreReset.Call(); }), (Strings{"start hiding", "finish hiding", "dispose"}));
  EXPECT_FALSE(goes.IsCreated());
  EXPECT_TRUE(stays.IsCreated());
}

TEST_F(PresentationTest, AnUnsubscribedPresentationNoLongerHearsTheReset) {
  Overlay& p = Place<Overlay>("Overlay");
  Run();
  p.Show();
  p.Unsubscribe();
  EXPECT_TRUE(During([] { Orvane::Events::PreReset.Call(); }).empty());
  EXPECT_TRUE(p.IsCreated());
  // Destroyed while subscribed: the reset after it must not reach it.
  Overlay& q = Place<Overlay>("Other");
  // The last Call has no expectation after it: the test passes if the event does not reach the
  // destroyed object.
  world.Destroy(q.gameObject());
  Run();
  Orvane::Events::PreReset.Call();
}

// --- Screens and popups linked to the UI machine ---------------------------------------------

class LinkedPresentationTest : public PresentationTest {
 protected:
  // Made before anything is placed, because screens, popups and panels link to the machine during
  // their first frame or when subscribed.
  LinkedPresentationTest() : machine(Orvane::CreateStateMachine<UIMachine>()) {}
  // As a member of the derived fixture it is destroyed before the world, while the placed
  // presentations still exist.
  std::unique_ptr<UIMachine> machine;
};

TEST_F(LinkedPresentationTest, ScreensShowOnEnteringTheirStateAndHideOnLeavingIt) {
  Menu& menu = Place<Menu>("Menu");
  Game& game = Place<Game>("Game");
  Run();
  // The first frame has linked the placed object to the state named after its class.
  EXPECT_EQ(machine->GetState("Menu").screen, &menu);
  machine->ChangeScreen<Menu>();
  EXPECT_TRUE(menu.IsCreated());
  // One call does both halves: leaving Menu hides it and entering Game shows the other.
  machine->ChangeScreen<Game>();
  EXPECT_FALSE(menu.IsCreated());
  EXPECT_TRUE(game.IsCreated());
}

TEST_F(LinkedPresentationTest, PopupsShowWhenOpenedAndHideWhenClosed) {
  Menu& menu = Place<Menu>("Menu");
  Settings& settings = Place<Settings>("Settings");
  Run();
  machine->ChangeScreen<Menu>();
  machine->ShowPopup<Settings>();
  EXPECT_TRUE(settings.IsCreated());
  // A popup opens on top, so the screen's state is not left and the screen stays shown.
  EXPECT_TRUE(menu.IsCreated());
  machine->CloseCurrentPopup();
  EXPECT_FALSE(settings.IsCreated());
}

class Stranger : public Recording<Orvane::Screens::Screen> {};

TEST_F(LinkedPresentationTest, AScreenWithoutAStateFailsToLinkOnItsFirstFrame) {
  // Outside the try block because placing must succeed; the link, and so the failure, belongs to
  // the first frame.
  Place<Stranger>("Stranger");
  try {
    Run();
    FAIL() << "linked";
  } catch (const Orvane::Exceptions::Exception& e) {
    EXPECT_STREQ(e.what(), "Link is impossible. There is no state Stranger");
  }
}

// --- Panels ----------------------------------------------------------------------------------

class PanelTest : public LinkedPresentationTest {
 protected:
  PanelTest() {
    // The name reads as panel, screen and popup, joined by hyphens, with "null" where no popup is
    // open. Here Currency belongs to Game alone.
    Write("Prefabs/UI/Panels/data/Currency-Game-null.txt", "");
    // The text inside shows that only the file name counts.
    Write("Prefabs/UI/Panels/data/Currency-Menu-Settings.txt", "ignored");
    Write("Prefabs/UI/Panels/data/Levels-Game-null.txt", "");  // another panel's
  }
};

TEST_F(PanelTest, StatesComeFromTheDataFileNamesOfThePanelOnly) {
  Currency& currency = Place<Currency>("Currency");
  // No frame has run: the states are read while the panel is being placed, so the files must exist
  // before that.
  EXPECT_EQ(currency.GetStates(),
            (std::set<std::pair<std::string, std::string>>{{"Game", "null"}, {"Menu", "Settings"}}));
}

TEST_F(PanelTest, APanelListedForAScreenHidesUnderAPopupAndShowsWhenItCloses) {
  Place<Game>("Game");
  Place<Rate>("Rate");
  Currency& currency = Place<Currency>("Currency");
  Run();
  machine->ChangeScreen<Game>();
  EXPECT_TRUE(currency.IsCreated());
  // The pair is now Game with Rate, which no file lists, so the panel hides. Closing the popup
  // brings back Game with "null", which is listed.
  machine->ShowPopup<Rate>();
  EXPECT_FALSE(currency.IsCreated());
  machine->CloseCurrentPopup();
  EXPECT_TRUE(currency.IsCreated());
  // Menu is listed only together with Settings, so the screen by itself hides the panel and
  // opening the popup below shows it.
  machine->ChangeScreen<Menu>();
  EXPECT_FALSE(currency.IsCreated());
  machine->ShowPopup<Settings>();
  EXPECT_TRUE(currency.IsCreated());
}

TEST_F(PanelTest, TheCurrentStateCheckUsesTheMachinesScreenAndNoPopup) {
  Currency& currency = Place<Currency>("Currency");
  EXPECT_FALSE(currency.IsShowAvailableWithStates());  // no current state: ("null", "null")
  machine->ChangeScreen<Game>();
  EXPECT_TRUE(currency.IsShowAvailableWithStates());
}

TEST_F(PanelTest, AnUnsubscribedPanelNoLongerFollowsTheMachine) {
  Currency& currency = Place<Currency>("Currency");
  Run();
  currency.Unsubscribe();
  machine->ChangeScreen<Game>();
  EXPECT_FALSE(currency.IsCreated());
}

TEST_F(PanelTest, ADataNameWithTooFewPartsIsAnErrorNamingTheFile) {
  // Splits into two parts, "Currency" and "Game", where three are needed. The valid files from the
  // constructor are still there, so one bad name is enough to fail.
  Write("Prefabs/UI/Panels/data/Currency-Game.txt", "");
  try {
    // The error comes out of placing the panel, so no frame is needed to trigger it.
    Place<Currency>("Currency");
    FAIL() << "accepted";
  } catch (const engine::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Prefabs/UI/Panels/data/Currency-Game.txt"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace prefabtest
