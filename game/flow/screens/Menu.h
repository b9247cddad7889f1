#pragma once
// Orvane::Application::Screens::Menu — the screen of the global Menu phase: the level built behind
// it and its prompt (`text`), which fades in as the screen shows and out as it hides.

#include "engine/resources/ObjectRef.h"
#include "game/flow/screens/Screen.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Entities {
class Button;
}  // namespace Orvane::Entities

namespace Orvane::Application::Screens {

class Menu : public Screen {
 public:
  // Template fields, in order.
  engine::ComponentRef<Entities::Node> text;  ///< the menu's prompt
  engine::ComponentRef<Entities::Button> buttonSettings;  ///< opens the settings popup (optional)

  static void VisitFields(engine::FieldVisitor& v, Menu& m);

  /// The prompt transparent and inactive.
  virtual void OnReset();
  /// The settings button's click: the settings popup.
  void OnSettingsButtonClick();

  /// Node behaviour, then OnReset().
  void OnCreate() override;
  /// The prompt activated and faded to 1 over showingAnimationTime.
  void OnStartShowing() override;
  /// The prompt opaque.
  void OnFinishShowing() override;
  /// The prompt faded to 0 over hidingAnimationTime.
  void OnStartHiding() override;
  /// The prompt transparent and inactive.
  void OnFinishHiding() override;

 protected:
  void Awake() override;
};

}  // namespace Orvane::Application::Screens
