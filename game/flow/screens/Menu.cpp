#include "game/flow/screens/Menu.h"

#include "engine/resources/Fields.h"
#include "game/flow/RequiredField.h"

namespace Orvane::Application::Screens {

void Menu::VisitFields(engine::FieldVisitor& v, Menu& m) {
  Presentation::VisitFields(v, m);
  v.Field("text", m.text);
}

void Menu::Awake() {
  Screen::Awake();
  RequireField(*this, "Menu", bool(text), "text");
}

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
  text->Deactivate();
}

}  // namespace Orvane::Application::Screens
