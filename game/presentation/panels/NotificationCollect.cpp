/*
 * Shows a pick-up counter beside the player that grows with each right colour and fades out after
 * a pause. A pick-up raises the count, restarts lifeTimer and fades the text in; the timer's end,
 * or the panel hiding, leads to HideView and the fade-out. Each new timer or fade first destroys
 * the one before it, so they never compete. UpdatePlacement projects a point near the player into
 * the viewport and anchors the text there, either at once or by easing towards it.
 */
#include "game/presentation/panels/NotificationCollect.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/resources/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Text.h"
#include "framework/scenes/CameraManager.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"

namespace Orvane::Application::Panels {

using engine::Vector3;

void NotificationCollect::VisitFields(engine::FieldVisitor& v, NotificationCollect& n) {
  Presentation::VisitFields(v, n);
  v.Field("timeToShow", n.timeToShow);
  v.Field("text", n.text);
}

void NotificationCollect::Awake() {
  Panel::Awake();
  const auto fail = [this](const char* what) {
    throw std::invalid_argument("NotificationCollect on \"" + gameObject().name() + "\": " + what);
  };
  if (!text) fail("text is not set");
  textView = text->gameObject().GetComponent<engine::Text>();
  // The cast gives null when the text's transform is not a RectTransform; the check below reports
  // that.
  textRectTransform = dynamic_cast<engine::RectTransform*>(&text->transform());
  if (textView == nullptr) fail("the text object has no Text");
  if (textRectTransform == nullptr) fail("the text object has no RectTransform");
}

void NotificationCollect::OnDestroy() {
  LeaveEvents();
  Panel::OnDestroy();
}

void NotificationCollect::Subscribe() {
  Panel::Subscribe();
  // Guards just the four handlers added here; Panel::Subscribe has already run by this point.
  if (subscribedToPlayer_) return;
  Events::PlayerSpawned += Bind<&NotificationCollect::OnPlayerSpawned>(this);
  Events::PlayerHittedObstackle += Bind<&NotificationCollect::OnPlayerHittedObstackle>(this);
  Events::PlayerCollectedRightColor += Bind<&NotificationCollect::OnPlayerCollectedRightColor>(this);
  Events::PlayerCollectedWrongColor += Bind<&NotificationCollect::OnPlayerCollectedWrongColor>(this);
  subscribedToPlayer_ = true;
}

void NotificationCollect::Unsubscribe() {
  Panel::Unsubscribe();
  LeaveEvents();
}

void NotificationCollect::LeaveEvents() {
  if (!subscribedToPlayer_) return;
  Events::PlayerSpawned -= Bind<&NotificationCollect::OnPlayerSpawned>(this);
  Events::PlayerHittedObstackle -= Bind<&NotificationCollect::OnPlayerHittedObstackle>(this);
  Events::PlayerCollectedRightColor -= Bind<&NotificationCollect::OnPlayerCollectedRightColor>(this);
  Events::PlayerCollectedWrongColor -= Bind<&NotificationCollect::OnPlayerCollectedWrongColor>(this);
  subscribedToPlayer_ = false;
}

void NotificationCollect::OnPlayerCollectedRightColor() {
  // The number is updated before the text is shown, and the old timer is replaced before it can
  // hide it. Pick-ups less than timeToShow apart therefore add up in one notification.
  UpdateCollectedAmount();
  RestartTimer();
  ShowView();
}

void NotificationCollect::ShowView() {
  // A text still visible, even while fading out, keeps its place and jitter and fades back in from
  // its present opacity.
  if (!text->gameObject().activeSelf()) ResetView();
  StartTextTween(showingAnimationTime, 1.0f);
}

void NotificationCollect::HideView() {
  // When the panel hides early, a timer left running would start a second fade-out later.
  DestroySequence(lifeTimer, false);
  lifeTimer = {};
  ResetCollected();
  StartTextTween(hidingAnimationTime, 0.0f);
}

void NotificationCollect::UpdateCollectedAmount() {
  collectedAmount += 1;
  text->SetData({collectedAmount});
}

void NotificationCollect::RestartTimer() {
  DestroySequence(lifeTimer, false);
  lifeTimer = Sequence({Delay(timeToShow, [this] {
    ResetCollected();
    HideView();
  })});
}

void NotificationCollect::ResetView() {
  text->gameObject().SetActive(false);
  // Drawn once per reset, so the offset stays steady while the text follows the player.
  random = {engine::Random::Range(-0.05f, 0.05f), engine::Random::Range(-0.1f, 0.1f)};
  SetOpacity(0.0f);
  // Must be the direct placement: the smooth one returns at once for the text just deactivated.
  UpdatePlacement(false);
}

void NotificationCollect::StartTextTween(float animationTime, float alphaTo) {
  text->gameObject().SetActive(true);
  // An old fade left running would also write the opacity, and an old fade-out would deactivate
  // the text at its end.
  DestroySequence(alphaSequence, false);
  const bool fadesOut = alphaTo < 1.0f;
  // Starts from the present opacity, so reversing a fade half-way causes no jump. The zero delay
  // runs after the fade and deactivates the text only when it was fading out.
  alphaSequence = Sequence({Value(animationTime, Opacity(), alphaTo, engine::Setter<float>([this](float a) { SetOpacity(a); })),
                            Delay(0.0f, [this, fadesOut] {
                              if (fadesOut) text->gameObject().SetActive(false);
                            })});
}

void NotificationCollect::OnStartShowing() {
  Panel::OnStartShowing();
  ResetView();
  // ResetView has just hidden the text, so a count already gathered has to be shown again here.
  if (collectedAmount > 0) ShowView();
}

void NotificationCollect::OnStartHiding() {
  Panel::OnStartHiding();
  HideView();
}

float NotificationCollect::Opacity() const { return textView != nullptr ? textView->color().a : 0.0f; }

void NotificationCollect::SetOpacity(float alpha) {
  if (textView == nullptr) return;
  engine::Color c = textView->color();
  c.a = alpha;
  textView->SetColor(c);
}

// World offset from the player: sideways along the direction turned 90 degrees about the vertical,
// plus a lift. For a level unit direction without jitter, scale 1 gives 0.8 sideways and 1.6 up;
// scale 2 gives 1.12 and 3.248. Jitter is added after scaling, so its size does not grow with the
// player.
Vector3 NotificationCollect::Indent(float scale, const Vector3& direction, engine::Vector2 jitter) {
  const bool big = scale > 1.0f;
  const float k = big ? 0.56f : 0.8f;
  const float h = big ? 2.9f : 2.0f;
  const Vector3 r = engine::Quaternion::Euler(0, 90, 0) * direction;
  return Vector3(r.x, r.y + h, r.z) * (scale * k) + Vector3(r.x * jitter.x, 0, r.z * jitter.x) + Vector3(0, jitter.y, 0);
}

// Scale 1 gives 0.7, scale 0.5 gives 0.35 and is raised to 0.5, and scale 2 gives 1.4 and is cut
// to 1.2.
float NotificationCollect::TargetScale(float scale) { return std::clamp(scale * 0.7f, 0.5f, 1.2f); }

void NotificationCollect::UpdatePlacement(bool smooth) {
  if (!text || (smooth && !text->gameObject().activeSelf())) return;
  Entities::Player* player = Managers::CharactersManager::player;
  Orvane::Entities::Camera* main = Orvane::Managers::CameraManager::GetCamera();
  engine::Camera* view = main != nullptr ? main->GetCamera() : nullptr;
  // Without a player or camera the text keeps its last place.
  if (player == nullptr || view == nullptr || textRectTransform == nullptr) return;
  const float s = player->transform().localScale().x;
  const Vector3 v = view->WorldToViewportPoint(player->transform().position() + Indent(s, player->GetCurrentDirection(), random));
  const engine::Vector2 anchor = textRectTransform->anchorMin();
  // Each smooth call closes a fifth of the horizontal gap and a tenth of the vertical one: from
  // 0.5 towards 0.6, x moves to 0.52 and y to 0.51. The step is per call, not per second.
  const float x = smooth ? anchor.x + (v.x - anchor.x) * 0.2f : v.x;
  const float y = smooth ? anchor.y + (v.y - anchor.y) * 0.1f : v.y;
  // Equal minimum and maximum anchors pin the text to one point, given as a fraction of its
  // parent's area.
  textRectTransform->SetAnchors({x, y}, {x, y});
  const float target = TargetScale(s);
  const float current = text->transform().localScale().x;
  const float scale = smooth ? current + (target - current) * 0.1f : target;
  text->transform().SetLocalScale({scale, scale, scale});
}

}  // namespace Orvane::Application::Panels
