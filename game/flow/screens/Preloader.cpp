/*
 * Shows start-up progress, then takes itself off the screen. Awake hands the Director a callback
 * that feeds the bar and the step text; once subscribed, ApplicationStarted queues a short delay
 * followed by Hide, and hiding fades the node as a whole.
 */
#include "game/flow/screens/Preloader.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "framework/entities/Text.h"
#include "framework/kernel/Director.h"
#include "framework/kernel/Events.h"
#include "framework/resources/Develop.h"
#include "game/flow/RequiredField.h"

namespace Orvane::Application::Screens {

void Preloader::VisitFields(engine::FieldVisitor& v, Preloader& p) {
  Presentation::VisitFields(v, p);
  v.Field("foreground", p.foreground);
  v.Field("description", p.description);
}

void Preloader::Awake() {
  Screen::Awake();
  RequireField(*this, "Preloader", bool(foreground), "foreground");
  RequireField(*this, "Preloader", bool(description), "description");
  // The field checks come before this call because a report dereferences both fields. The callback
  // captures `this`, so the preloader has to stay alive while reports can still arrive.
  Directors::Director::Initialize([this](float progress, const std::string& name) { OnInitializationStep(progress, name); });
  if (!Develop::IsEnabled()) description->Deactivate();
}

void Preloader::OnInitializationStep(float progress, const std::string& name) {
  reportedProgress = progress;
  reportedStep = name;
  ++reportCount;
  foreground->SetProgress(progress);
  description->SetData({std::string_view(name)});
}

void Preloader::Subscribe() {
  Screen::Subscribe();
  startSubscription.Subscribe(Events::ApplicationStarted, Bind<&Preloader::OnApplicationStarted>(this));
}

void Preloader::Unsubscribe() {
  Screen::Unsubscribe();
  LeaveEvents();
}

void Preloader::LeaveEvents() {
  // Reached from Unsubscribe and from OnDestroy, so a preloader destroyed while subscribed still
  // drops its handler.
  startSubscription.Release();
}

void Preloader::OnDestroy() {
  LeaveEvents();
  Screen::OnDestroy();
}

void Preloader::OnApplicationStarted() {
  Sequence({Delay(hideDelay), Finish([this] { Hide(); })});
}

void Preloader::OnStartHiding() {
  Screen::OnStartHiding();
  Sequence({Fade(hidingAnimationTime, 0.0f)});
}

}  // namespace Orvane::Application::Screens
