/*
 * Covers a change to the global Menu phase with a fade to black and back. The request event makes
 * this the current screen, OnStartShowing darkens the background, and the last step of that
 * sequence changes the phase and hides the screen, which leads to OnStartHiding.
 */
#include "game/flow/screens/Fade.h"

#include "engine/resources/Fields.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/RequiredField.h"

namespace Orvane::Application::Screens {

void Fade::VisitFields(engine::FieldVisitor& v, Fade& f) {
  Presentation::VisitFields(v, f);
  v.Field("background", f.background);
  v.Field("stayTime", f.stayTime);
}

void Fade::Awake() {
  Screen::Awake();
  RequireField(*this, "Fade", bool(background), "background");
}

void Fade::OnDestroy() {
  LeaveEvents();
  Screen::OnDestroy();
}

void Fade::OnRequestBlackFadeReset() { BaseUIStateMachine::GetInstance().ChangeScreen<Fade>(); }

void Fade::Subscribe() {
  Screen::Subscribe();
  requestSubscription.Subscribe(Events::RequestBlackFadeReset, Bind<&Fade::OnRequestBlackFadeReset>(this));
}

void Fade::Unsubscribe() {
  Screen::Unsubscribe();
  LeaveEvents();
}

void Fade::LeaveEvents() {
  requestSubscription.Release();
}

void Fade::OnStartShowing() {
  Screen::OnStartShowing();
  background->Activate();
  // Starts from transparent whatever value an earlier fade left.
  background->SetFade(0.0f);
  // The steps run in order, so the phase changes only once the background is opaque, and Hide
  // comes after the change.
  background->Sequence({background->Fade(showingAnimationTime, 1.0f), background->Finish([this] {
                          BaseGlobalStateMachine::GetInstance().ChangeState<Controllers::GlobalStateMachine::Menu>();
                          Hide();
                        })});
}

void Fade::OnStartHiding() {
  Screen::OnStartHiding();
  // With stayTime 0.2 and hidingAnimationTime 0.5 the two steps need 0.7 s, but hiding completes
  // at 0.5 s, 0.3 s into the fade.
  background->Sequence({background->Delay(stayTime), background->Fade(hidingAnimationTime, 0.0f)});
}

}  // namespace Orvane::Application::Screens
