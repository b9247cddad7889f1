/*
 * Builds the scores screen and the menu's two buttons as objects under the overlay root and finds
 * them again by name, so no pointer or flag is kept between calls. Install subscribes to the
 * leaderboard, achievement and UI state events; those handlers look up the active world and call
 * Show or SetMenuButtonsVisible. Show draws one snapshot of the settings and the local store, so
 * later changes appear only when it is called again.
 */
#include "bridges/services/ScoresView.h"

#include <cstdio>
#include <string>

#include "bridges/overlay/OverlayCanvas.h"
#include "bridges/services/LocalGameServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/Permissions.h"
#include "framework/services/Services.h"
#include "framework/statemachines/BaseUIStateMachine.h"

namespace Orvane::Bridges {
namespace {

constexpr const char* viewName = "ScoresView";
constexpr const char* buttonsName = "MenuServiceButtons";

// Searches only the direct children of the overlay root and skips inactive ones, so an object that
// Destroy has just switched off no longer counts as shown.
engine::GameObject* Find(engine::World& world, const char* name) {
  engine::GameObject& root = OverlayCanvas::Root(world);
  for (int i = 0; i < root.transform().childCount(); ++i) {
    engine::GameObject& child = root.transform().GetChild(i).gameObject();
    if (child.name() == name && child.activeSelf()) return &child;
  }
  return nullptr;
}

void Destroy(engine::GameObject* object) {
  if (object == nullptr) return;
  // Deactivated first so that Find stops matching the object at once, whenever the world takes it
  // out of the hierarchy.
  object->SetActive(false);
  object->world().Destroy(*object);
}

}  // namespace

bool ScoresView::IsShown(engine::World& world) { return Find(world, viewName) != nullptr; }

void ScoresView::Close(engine::World& world) { Destroy(Find(world, viewName)); }

void ScoresView::Show(engine::World& world) {
  // An open screen is replaced, so a second Show rebuilds it with fresh figures instead of
  // stacking another on top.
  Close(world);
  engine::GameObject& root = OverlayCanvas::Root(world);
  engine::GameObject& shade = OverlayCanvas::Panel(root, viewName, {}, engine::Color(0.04f, 0.05f, 0.09f, 0.94f));
  const engine::Color gold(1.0f, 0.8f, 0.25f, 1);
  const engine::Color ink(0.92f, 0.93f, 0.97f, 1);
  const engine::Color dim(0.6f, 0.62f, 0.7f, 1);
  // Cursor for the next line: the title sits at 800, the sign-in line at 800 - 110 = 690 and the
  // first leaderboard's name at 580.
  float y = 800;
  auto line = [&](const std::string& text, int size, engine::Color color, float step) {
    OverlayCanvas::Label(shade, "Line", {{0.5f, 0.5f}, {0.5f, 0.5f}, {960, static_cast<float>(size) * 1.6f}, {0, y}}, text,
                         size, color);
    y -= step;
  };
  const std::string player = Services::GetPlayerName();
  line("Leaderboards", 84, gold, 110);
  line(player.empty() ? "(not signed in)" : "Signed in as " + player, 40, dim, 110);
  for (const std::string& board : Managers::SettingsManager::settings().services.leaderboards) {
    line(board, 48, ink, 80);
    const auto scores = LocalGameServices::Leaderboard(board, 5);
    if (scores.empty()) line("no scores yet", 40, dim, 70);
    // Ranks are counted in the order returned, so players with equal scores still get different
    // numbers.
    int rank = 1;
    for (const LocalGameServices::Score& score : scores)
      line(std::to_string(rank++) + ".  " + score.player + "   " + std::to_string(score.value), 44, ink, 70);
    y -= 30;
  }
  line("Achievements", 72, gold, 100);
  const auto achievements = LocalGameServices::Achievements();
  const auto& configured = Managers::SettingsManager::settings().services.achievements;
  if (achievements.empty() && configured.empty()) line("none yet", 40, dim, 70);
  // Configured achievements come first, in settings order, at 0% until reported. With a and b
  // configured, and b at 40 and c at 100 reported, the list reads a 0%, b 40%, then c 100% from
  // the loop after this one.
  for (const std::string& id : configured) {
    double percent = 0;
    for (const auto& a : achievements)
      if (a.id == id) percent = a.percent;
    char text[160];
    std::snprintf(text, sizeof text, "%s   %.0f%%", id.c_str(), percent);
    line(text, 44, percent >= 100 ? gold : ink, 70);
  }
  for (const auto& a : achievements) {
    bool listed = false;
    for (const std::string& id : configured) listed = listed || id == a.id;
    if (listed) continue;
    char text[160];
    std::snprintf(text, sizeof text, "%s   %.0f%%", a.id.c_str(), a.percent);
    line(text, 44, a.percent >= 100 ? gold : ink, 70);
  }
  OverlayCanvas::Button(shade, "Close", {{0.5f, 0}, {0.5f, 0}, {480, 130}, {0, 180}}, "Close",
                        engine::Color(0.3f, 0.32f, 0.42f, 1), [&world] { Close(world); });
}

void ScoresView::SetMenuButtonsVisible(engine::World& world, bool visible) {
  engine::GameObject* buttons = Find(world, buttonsName);
  if (!visible) {
    Destroy(buttons);
    return;
  }
  // The row is already there when the menu is announced twice in a row; building again would
  // double it.
  if (buttons != nullptr) return;
  // Top left, below a notch: the row lives in the screen's safe area.
  engine::GameObject& safe = OverlayCanvas::SafeRegion(OverlayCanvas::Root(world), buttonsName);
  engine::GameObject& row =
      OverlayCanvas::Panel(safe, "Row", {{0, 1}, {0, 1}, {560, 120}, {300, -90}}, engine::Color(0, 0, 0, 0));
  OverlayCanvas::Button(row, "Scores", {{0, 0.5f}, {0, 0.5f}, {260, 110}, {130, 0}}, "Scores",
                        engine::Color(0.2f, 0.45f, 0.8f, 0.9f), [] { Services::ShowLeaderboards(); });
  OverlayCanvas::Button(row, "Privacy", {{1, 0.5f}, {1, 0.5f}, {260, 110}, {-130, 0}}, "Privacy",
                        engine::Color(0.35f, 0.37f, 0.45f, 0.9f), [] { Permissions::ShowPrivacySettings(); });
}

void ScoresView::Install() {
  auto show = [] {
    if (engine::World* world = engine::World::TryActive()) Show(*world);
  };
  // Both requests open the same screen, since it lists leaderboards and achievements together. The
  // lambda holds no world: it asks for the active one when called and does nothing without one.
  Services::social.showLeaderboards += show;
  Services::social.showAchievements += show;
  BaseUIStateMachine::GetInstance().stateChanging +=
      MulticastAction<std::string, std::string>::Callback::FromClosure([](const std::string& screen, const std::string&) {
        if (engine::World* world = engine::World::TryActive()) SetMenuButtonsVisible(*world, screen == "Menu");
      });
}

}  // namespace Orvane::Bridges
