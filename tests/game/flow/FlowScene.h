#pragma once
// A headless application with the game's flow: the kernel's and the game's load entry points, the
// director over the game's initialisation table, and the five screens and the Currency panel
// built in code under a canvas as their templates lay them out (each object built inactive, its
// fields set, then activated, created and subscribed, as the scene assembly places a clone).
// Frames are a quarter second, so animation times come out exact.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LoadPhases.h"
#include "engine/core/World.h"
#include "framework/entities/Text.h"
#include "game/flow/panels/Currency.h"
#include "game/flow/screens/Fade.h"
#include "game/flow/screens/Finish.h"
#include "game/flow/screens/Game.h"
#include "game/flow/screens/Menu.h"
#include "game/flow/screens/Preloader.h"
#include "tests/game/flow/FlowFixture.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace flowtest {

namespace Screens = Orvane::Application::Screens;

/// Animation times of the screens built by FlowScene.
struct ScreenTimes {
  float show = 0.5f;
  float hide = 0.5f;
  float fadeStay = 0.25f;
};

class FlowScene : public FlowFixture {
 protected:
  static constexpr float kFrame = 0.25f;

  FlowScene();

  /// The load phases, then the scene with the preloader first (which starts the director).
  void StartUp(ScreenTimes times = {});
  /// The load phases, then the scene assembled from the content's own camera, canvas, screen and
  /// panel templates (copied into the test's content folder), as the application assembles it.
  void StartUpFromTemplates();
  /// Runs `frames` frames of kFrame seconds.
  void Run(int frames = 1);
  /// Runs frames until the first reset has entered Menu (fails the test after 100 frames).
  void RunUntilMenu();
  /// Runs frames for `seconds`.
  void RunFor(float seconds) { Run(static_cast<int>(seconds / kFrame + 0.999f)); }

  /// The opacity of a node's UI text or image (what Base::GetFade reads).
  static float Opacity(Orvane::Entities::Node& node) { return node.GetFade(); }
  static bool Active(const Orvane::Entities::Node& node) { return node.gameObject().activeSelf(); }
  static bool Shown(const Orvane::Presentations::Presentation& p) { return p.IsCreated() && p.gameObject().activeSelf(); }

  engine::World world;
  engine::LoadPhases phases;
  engine::RectTransform* canvas = nullptr;

  Screens::Preloader* preloader = nullptr;
  Screens::Menu* menu = nullptr;
  Screens::Game* game = nullptr;
  Screens::Finish* finish = nullptr;
  Screens::Fade* fade = nullptr;
  Orvane::Application::Panels::Currency* currency = nullptr;
  Orvane::Entities::Text* currencyText = nullptr;

  /// The preloader's progress reports as "progress name".
  std::vector<std::pair<float, std::string>> reports;

 private:
  void WatchReports();
};

}  // namespace flowtest
