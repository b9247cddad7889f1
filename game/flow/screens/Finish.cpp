/*
 * Shows one of two texts, chosen by the level's outcome, and fades it along with the screen. The
 * outcome is not stored: each showing or hiding step asks GetActualText again. Creation and the
 * end of hiding reset both texts, so each showing starts with neither visible.
 */
#include "game/flow/screens/Finish.h"

#include <algorithm>

#include "engine/resources/Fields.h"
#include "game/flow/LevelsManager.h"
#include "game/flow/RequiredField.h"

namespace Orvane::Application::Screens {
namespace {

// An animation time shorter than the lead makes an instant fade, not a negative one.
float TextFadeTime(float animationTime) { return std::max(0.0f, animationTime - Finish::textFadeLead); }

}  // namespace

void Finish::VisitFields(engine::FieldVisitor& v, Finish& f) {
  Presentation::VisitFields(v, f);
  v.Field("textSucceed", f.textSucceed);
  v.Field("textLose", f.textLose);
}

void Finish::Awake() {
  Screen::Awake();
  RequireField(*this, "Finish", bool(textSucceed), "textSucceed");
  RequireField(*this, "Finish", bool(textLose), "textLose");
}

Entities::Node& Finish::GetActualText() {
  return Managers::LevelsManager::IsCurrentLevelSucceed() ? *textSucceed : *textLose;
}

void Finish::DeactivateTexts() {
  for (Entities::Node* text : {textSucceed.get(), textLose.get()}) {
    text->SetFade(0.0f);
    text->Deactivate();
  }
}

void Finish::OnCreate() {
  Screen::OnCreate();
  DeactivateTexts();
}

void Finish::OnStartShowing() {
  Screen::OnStartShowing();
  Entities::Node& text = GetActualText();
  text.Activate();
  // With a lead of 0.05, an animation of 0.3 s gives a fade of 0.25 s, and one of 0.03 s gives 0.
  text.Sequence({text.Fade(TextFadeTime(showingAnimationTime), 1.0f)});
}

void Finish::OnFinishShowing() {
  Screen::OnFinishShowing();
  // Sets full opacity outright, however far the fade has come.
  GetActualText().SetFade(1.0f);
}

void Finish::OnStartHiding() {
  Screen::OnStartHiding();
  Entities::Node& text = GetActualText();
  text.Sequence({text.Fade(TextFadeTime(hidingAnimationTime), 0.0f)});
}

// Resets both texts, so the result does not depend on which one was shown.
void Finish::OnFinishHiding() {
  Screen::OnFinishHiding();
  DeactivateTexts();
}

}  // namespace Orvane::Application::Screens
