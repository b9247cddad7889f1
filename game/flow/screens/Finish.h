#pragma once
// Orvane::Application::Screens::Finish — the screen of the global Finish phase: the success text
// after a succeeded level, the failure text after a failed one (LevelsManager's outcome at the
// time the screen shows). The text fades in and out 0.05 s quicker than the screen's animations.

#include "engine/resources/ObjectRef.h"
#include "game/flow/screens/Screen.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Application::Screens {

class Finish : public Screen {
 public:
  /// How much sooner than the screen's animation the text's fade ends, in seconds.
  static constexpr float textFadeLead = 0.05f;

  // Template fields, in order.
  engine::ComponentRef<Entities::Node> textSucceed;
  engine::ComponentRef<Entities::Node> textLose;

  static void VisitFields(engine::FieldVisitor& v, Finish& f);

  /// textSucceed when the current level succeeded, else textLose.
  Entities::Node& GetActualText();
  /// Both texts transparent and inactive.
  void DeactivateTexts();

  /// Node behaviour, then DeactivateTexts().
  void OnCreate() override;
  /// The actual text activated and faded to 1.
  void OnStartShowing() override;
  /// The actual text opaque.
  void OnFinishShowing() override;
  /// The actual text faded to 0.
  void OnStartHiding() override;
  /// DeactivateTexts().
  void OnFinishHiding() override;

 protected:
  void Awake() override;
};

}  // namespace Orvane::Application::Screens
