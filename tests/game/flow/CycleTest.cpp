// The whole cycle of a level, headless, through public operations: start-up with the preloader's
// reports, the menu, the game, the end of the level, the finish screen, the black fade and the
// reset inside the Finish exit, back to the menu of the level the reset builds.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "framework/kernel/InitializationType.h"
#include "game/InitializationTable.h"
#include "framework/entities/Button.h"
#include "framework/resources/StorageManager.h"
#include "game/flow/CurrencyManager.h"
#include "game/flow/LevelsManager.h"
#include "game/InitializationTable.h"
#include "tests/game/flow/FlowScene.h"

using Orvane::Application::Managers::CurrencyManager;
using Orvane::Application::Managers::LevelsManager;
using Orvane::Managers::StorageManager;
using Strings = std::vector<std::string>;

namespace flowtest {
namespace {

class CycleTest : public FlowScene {
 protected:
  CycleTest() {
    // What the reset builds: the level number current when Reset is raised.
    Orvane::Events::Reset += Orvane::Event<>::Subscriber::FromClosure(
        [] { journal.push_back("build level " + std::to_string(LevelsManager::GetCurrentLevelIndex())); });
  }
  static std::int32_t StoredLevel() {
    engine::Prefs reader(StorageManager::FilePath());
    return reader.GetInt("values.level", -1);
  }
  /// From the menu, through the game, to the finish screen of a level ended by `end`.
  void PlayLevel(void (*end)()) {
    Global().ChangeState<GlobalStateMachine::Game>();
    Run(2);
    end();
    Run(2);
  }
  /// The black fade asked for, then frames until the fade has hidden again.
  void FadeBackToMenu() {
    Orvane::Application::Events::RequestBlackFadeReset.Call();
    Run(8);
  }
};

TEST_F(CycleTest, StartUpReportsEachStepOnThePreloaderAndEndsInTheMenu) {
  StartUp();
  const auto table = Orvane::Application::GameInitializationTable();
  ASSERT_EQ(reports.size(), 1u);  // inside the preloader's creation, before any frame
  EXPECT_EQ(reports[0], std::make_pair(0.0f, std::string(table[0].name)));
  EXPECT_TRUE(Shown(*preloader));
  RunUntilMenu();
  // Each type of the table in its order, at k / N.
  ASSERT_EQ(reports.size(), table.size());
  for (std::size_t k = 0; k < table.size(); ++k) {
    EXPECT_FLOAT_EQ(reports[k].first, static_cast<float>(k) / static_cast<float>(table.size()));
    EXPECT_EQ(reports[k].second, table[k].name);
  }
  // The bar shows the last report; the step text has it too but stays inactive (no develop mode).
  EXPECT_FLOAT_EQ(preloader->foreground->GetProgress(), reports.back().first);
  EXPECT_EQ(preloader->description->GetValue(), table.back().name);
  EXPECT_FALSE(Active(*preloader->description));
  EXPECT_EQ(Only({"ApplicationLoaded", "ApplicationStarted", "PreReset", "Reset", "PostReset", "build level 1"}),
            (Strings{"ApplicationLoaded", "ApplicationStarted", "PreReset", "Reset", "build level 1", "PostReset"}));
  EXPECT_EQ(UIStateName(), "Menu");
  EXPECT_TRUE(Shown(*menu));
  EXPECT_TRUE(Active(*menu->text));

  // The menu's prompt fades in with the screen; the preloader, still up when the menu comes,
  // leaves 0.2 s after the start, fading out over its hiding time, and never comes back.
  EXPECT_TRUE(Shown(*preloader));
  Run(2);
  EXPECT_FLOAT_EQ(Opacity(*menu->text), 1.0f);
  // Its hide starts in the frame the 0.2 s wait ends (0.25 s) and runs from the next frame on:
  // 0.5 s later, at 0.75 s, it has gone; at 0.5 s it is still fading.
  EXPECT_TRUE(Shown(*preloader));
  EXPECT_GT(Opacity(*preloader), 0.0f);
  Run(1);
  EXPECT_FALSE(Shown(*preloader));
  Run(8);
  EXPECT_FALSE(Shown(*preloader));
  EXPECT_FALSE(Shown(*game));
  EXPECT_FALSE(Shown(*finish));
  EXPECT_FALSE(Shown(*fade));
}

TEST_F(CycleTest, ASucceededLevelIsSavedAtOnceAndTheFadeBringsTheNextLevelsMenu) {
  StartUp();
  RunUntilMenu();
  Run(4);
  journal.clear();

  Global().ChangeState<GlobalStateMachine::Game>();
  EXPECT_EQ(UIStateName(), "Game");
  EXPECT_TRUE(Shown(*game));
  EXPECT_FALSE(Active(*game->buttonRestart));  // develop-only buttons
  EXPECT_FALSE(Active(*game->buttonSucceed));
  Run(2);
  EXPECT_FALSE(Shown(*menu));
  EXPECT_FALSE(Active(*menu->text));

  LevelsManager::PerformLevelSucceed();
  EXPECT_EQ(StoredLevel(), 2);  // on disk before anything else happens
  EXPECT_EQ(GlobalStateName(), "Finish");
  EXPECT_EQ(UIStateName(), "Finish");
  EXPECT_TRUE(Active(*finish->textSucceed));
  EXPECT_FALSE(Active(*finish->textLose));
  Run(2);
  EXPECT_FLOAT_EQ(Opacity(*finish->textSucceed), 1.0f);
  EXPECT_FALSE(Shown(*game));

  // The black fade: Finish hides, Fade shows and its background turns black.
  WatchGlobalState<GlobalStateMachine::Menu>();
  Orvane::Application::Events::RequestBlackFadeReset.Call();
  EXPECT_EQ(UIStateName(), "Fade");
  EXPECT_TRUE(Shown(*fade));
  EXPECT_TRUE(finish->IsHideAnimationRunning());
  Run(1);
  const float halfway = Opacity(*fade->background);
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  EXPECT_EQ(GlobalStateName(), "Finish");  // nothing is reset before the screen is black
  Run(1);
  // Black: the reset ran inside the Finish exit and built level 2 behind the fade.
  EXPECT_EQ(GlobalStateName(), "Menu");
  EXPECT_EQ(UIStateName(), "Menu");
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 2);
  EXPECT_TRUE(Shown(*menu));
  EXPECT_FALSE(Shown(*finish));
  EXPECT_TRUE(Shown(*fade));
  EXPECT_TRUE(fade->IsHideAnimationRunning());
  EXPECT_FLOAT_EQ(Opacity(*fade->background), 1.0f);
  EXPECT_EQ(Only({"LevelStarted 1", "LevelSucceed 1 0", "LevelFinished 1", "RequestBlackFadeReset", "PreReset",
                  "build level 2", "PostReset", "enter Menu"}),
            (Strings{"LevelStarted 1", "LevelSucceed 1 0", "LevelFinished 1", "RequestBlackFadeReset", "PreReset",
                     "build level 2", "PostReset", "enter Menu", "enter Menu"}));
  // It stays black for stayTime, then fades out; the screen is gone once its hiding time is over.
  Run(1);
  EXPECT_FLOAT_EQ(Opacity(*fade->background), 1.0f);
  Run(1);
  EXPECT_FALSE(Shown(*fade));
  EXPECT_TRUE(Shown(*menu));
}

TEST_F(CycleTest, AFailedLevelShowsTheFailureTextAndRebuildsTheSameLevel) {
  StartUp();
  RunUntilMenu();
  PlayLevel(&LevelsManager::PerformLevelFailed);
  EXPECT_TRUE(Active(*finish->textLose));
  EXPECT_FALSE(Active(*finish->textSucceed));
  EXPECT_FLOAT_EQ(Opacity(*finish->textLose), 1.0f);
  EXPECT_EQ(StoredLevel(), -1);
  journal.clear();
  FadeBackToMenu();
  EXPECT_EQ(Only({"build level 1", "build level 2"}), Strings{"build level 1"});
  EXPECT_TRUE(LevelsManager::IsCurrentLevelRestarted());
  EXPECT_FALSE(Shown(*fade));
  // The finish screen's texts are back to hidden for the next level.
  EXPECT_FALSE(Active(*finish->textLose));
  EXPECT_FLOAT_EQ(Opacity(*finish->textLose), 0.0f);

  // The next level, succeeded, shows the other text.
  PlayLevel(&LevelsManager::PerformLevelSucceed);
  EXPECT_TRUE(Active(*finish->textSucceed));
  EXPECT_FALSE(Active(*finish->textLose));
}

TEST_F(CycleTest, ASecondFadeRequestDuringTheFadeStartsNoSecondFade) {
  StartUp();
  RunUntilMenu();
  PlayLevel(&LevelsManager::PerformLevelSucceed);
  journal.clear();
  Orvane::Application::Events::RequestBlackFadeReset.Call();
  Run(1);
  const float halfway = Opacity(*fade->background);
  Orvane::Application::Events::RequestBlackFadeReset.Call();  // Fade is the current screen already
  EXPECT_FLOAT_EQ(Opacity(*fade->background), halfway);
  Run(8);
  EXPECT_EQ(Only({"PostReset"}).size(), 1u);  // one return to Menu
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 2);
  EXPECT_FALSE(Shown(*fade));
  EXPECT_EQ(UIStateName(), "Menu");
}

TEST_F(CycleTest, MenuEnterHandlersRunTwiceOnTheWayBackFromFinish) {
  StartUp();
  RunUntilMenu();
  PlayLevel(&LevelsManager::PerformLevelSucceed);
  WatchGlobalState<GlobalStateMachine::Menu>();
  std::vector<std::string> screens;
  UI().stateChanging += Orvane::MulticastAction<std::string, std::string>::Callback::FromClosure(
      [&](const std::string& screen, const std::string&) { screens.push_back(screen); });
  journal.clear();
  FadeBackToMenu();
  EXPECT_EQ(Only({"enter Menu"}), (Strings{"enter Menu", "enter Menu"}));
  EXPECT_EQ(screens, (Strings{"Fade", "Menu", "Menu"}));
  // Twice entered, shown once: the menu is up and its prompt fully visible.
  EXPECT_TRUE(Shown(*menu));
  EXPECT_FLOAT_EQ(Opacity(*menu->text), 1.0f);
}

TEST_F(CycleTest, TheDevelopButtonsStayInactiveAndEndTheLevelWhenClicked) {
  StartUp();
  RunUntilMenu();
  Orvane::Events::DevelopEnabled.Call();  // develop mode is never reported enabled
  Global().ChangeState<GlobalStateMachine::Game>();
  EXPECT_FALSE(Active(*game->buttonRestart));
  EXPECT_FALSE(Active(*game->buttonSucceed));
  // Their clicks are bound all the same.
  game->buttonRestart->pointerClick.Invoke();
  EXPECT_EQ(GlobalStateName(), "Finish");
  EXPECT_FALSE(LevelsManager::IsCurrentLevelSucceed());
  FadeBackToMenu();
  Global().ChangeState<GlobalStateMachine::Game>();
  game->buttonSucceed->pointerClick.Invoke();
  EXPECT_TRUE(LevelsManager::IsCurrentLevelSucceed());
  EXPECT_EQ(StoredLevel(), 2);
}

TEST_F(CycleTest, TheCurrencyPanelFollowsItsDataAndShowsTheBalanceFromItsFirstFrame) {
  StorageManager::SetInt("values.currency", 1234);
  StorageManager::Save();
  StartUp();
  RunUntilMenu();
  EXPECT_TRUE(Shown(*currency));  // Currency-Menu-null
  EXPECT_EQ(currencyText->GetValue(), "1234");  // the saved balance, though loading raised no change
  Global().ChangeState<GlobalStateMachine::Game>();
  EXPECT_FALSE(Shown(*currency));
  CurrencyManager::Add(7);
  EXPECT_EQ(currencyText->GetValue(), "1241");
  LevelsManager::PerformLevelSucceed();
  EXPECT_TRUE(Shown(*currency));  // Currency-Finish-null
  engine::Prefs reader(StorageManager::FilePath());
  EXPECT_EQ(reader.GetInt("values.currency", -1), 1241);  // stored at the level's end
}

// The same cycle on the scene the content's own templates make, with their animation times.
TEST_F(CycleTest, TheContentsTemplatesRunTheWholeCycle) {
  StartUpFromTemplates();
  EXPECT_TRUE(Shown(*preloader));
  RunUntilMenu();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().second, Orvane::Application::GameInitializationTable().back().name);
  EXPECT_FLOAT_EQ(preloader->foreground->GetProgress(), reports.back().first);
  RunFor(2.0f);
  EXPECT_FALSE(Shown(*preloader));
  EXPECT_TRUE(Shown(*menu));
  EXPECT_FLOAT_EQ(Opacity(*menu->text), 1.0f);
  EXPECT_TRUE(Shown(*currency));

  Global().ChangeState<GlobalStateMachine::Game>();
  RunFor(1.0f);
  EXPECT_TRUE(Shown(*game));
  EXPECT_FALSE(Shown(*menu));
  EXPECT_FALSE(Active(*game->buttonRestart));
  LevelsManager::PerformLevelSucceed();
  EXPECT_EQ(StoredLevel(), 2);
  RunFor(1.0f);
  EXPECT_TRUE(Shown(*finish));
  EXPECT_FLOAT_EQ(Opacity(*finish->textSucceed), 1.0f);
  EXPECT_FALSE(Active(*finish->textLose));

  journal.clear();
  Orvane::Application::Events::RequestBlackFadeReset.Call();
  EXPECT_TRUE(Shown(*fade));
  for (int i = 0; i < 100 && GlobalStateName() != "Menu"; ++i) {
    Run();
    // Touches during the fade: the pad asks for the fade only while the phase is Finish.
    if (GlobalStateName() == "Finish") Orvane::Application::Events::RequestBlackFadeReset.Call();
  }
  EXPECT_EQ(GlobalStateName(), "Menu");
  EXPECT_FLOAT_EQ(Opacity(*fade->background), 1.0f);  // the level was rebuilt behind the black
  EXPECT_EQ(Only({"build level 1", "build level 2"}), Strings{"build level 2"});
  RunFor(2.0f);
  EXPECT_FALSE(Shown(*fade));
  EXPECT_TRUE(Shown(*menu));
  EXPECT_EQ(Only({"PostReset"}).size(), 1u);
}

TEST_F(CycleTest, ProgressSurvivesAKillRightAfterTheSuccessReturns) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child plays level 1 to its success, says so, and waits to be killed.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(report[0]);
    try {
      StartUp();
      for (int i = 0; i < 100 && GlobalStateName() != "Menu"; ++i) Run();
      Global().ChangeState<GlobalStateMachine::Game>();
      LevelsManager::PerformLevelSucceed();
    } catch (...) {
      ::_exit(3);
    }
    const char done = 'k';
    if (::write(report[1], &done, 1) != 1) ::_exit(4);
    for (;;) ::pause();
  }
  ::close(report[1]);
  char done = 0;
  const ssize_t got = ::read(report[0], &done, 1);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(report[0]);
  ASSERT_EQ(got, 1) << "the child ended before its level succeeded (status " << status << ")";
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(StoredLevel(), 2);
}

}  // namespace
}  // namespace flowtest
