/*
 * Ties the prompt's visibility to the screen's life cycle. The start hooks launch fades, and the
 * finish hooks write the end value outright, so the outcome does not depend on how far a tween
 * got. Each override runs the base step first.
 */
#include "game/flow/screens/Menu.h"

#include "engine/resources/Fields.h"
#include "framework/entities/Button.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/flow/RequiredField.h"
#include "game/flow/popups/SettingsPopup.h"

namespace Orvane::Application::Screens {

void Menu::VisitFields(engine::FieldVisitor& v, Menu& m) {
  Presentation::VisitFields(v, m);
  v.Field("text", m.text);
  v.Field("buttonSettings", m.buttonSettings);
}

void Menu::Awake() {
  Screen::Awake();
  // The hooks below dereference `text` without a check, so a missing one has to be caught here.
  RequireField(*this, "Menu", bool(text), "text");
  if (buttonSettings) buttonSettings->pointerClick += Bind<&Menu::OnSettingsButtonClick>(this);
}

void Menu::OnSettingsButtonClick() { BaseUIStateMachine::GetInstance().ShowPopup<Popups::SettingsPopup>(); }

void Menu::OnCreate() {
  Screen::OnCreate();
  OnReset();
}

void Menu::OnReset() {
  text->SetFade(0.0f);
  text->Deactivate();
}

void Menu::OnStartShowing() {
  Screen::OnStartShowing();
  text->Activate();
  text->Sequence({text->Fade(showingAnimationTime, 1.0f)});
}

void Menu::OnFinishShowing() {
  Screen::OnFinishShowing();
  text->SetFade(1.0f);
}

void Menu::OnStartHiding() {
  Screen::OnStartHiding();
  text->Sequence({text->Fade(hidingAnimationTime, 0.0f)});
}

void Menu::OnFinishHiding() {
  Screen::OnFinishHiding();
  text->SetFade(0.0f);
  // Waits for the end of hiding: deactivated in OnStartHiding, the prompt would vanish before it
  // had faded.
  text->Deactivate();
}

}  // namespace Orvane::Application::Screens
