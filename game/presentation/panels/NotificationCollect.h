#pragma once
// Orvane::Application::Panels::NotificationCollect — the streak counter beside the runner: each
// item of the runner's own colour adds one to a number that floats to the runner's right on
// screen; a quiet `timeToShow` seconds, an item of another colour or an obstacle hit ends the
// streak, and the number fades out. A new player (each reset) clears the count, and hiding the
// panel fades the number out too. Where the panel shows follows its panel data files.
//
// Placement, every frame after all updates while the number is shown: the point `indent` from
// the runner (to its right by its scale × 0.56 or 0.8, up by 2.9 or 2.0 times that — the first
// values for a runner larger than 1 — plus a small random jitter per appearance) seen by the main
// camera, reached by 20 % a frame sideways and 10 % upwards; its scale clamp(scale × 0.7, 0.5,
// 1.2), reached by 10 % a frame. A new appearance starts there without smoothing.

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/resources/ObjectRef.h"
#include "engine/tween/Sequence.h"
#include "game/flow/panels/Panel.h"

namespace engine {
class FieldVisitor;
class RectTransform;
class Text;
}  // namespace engine

namespace Orvane::Entities {
class Text;
}

namespace Orvane::Application::Panels {

class NotificationCollect : public Panel {
 public:
  // Template fields, in order.
  float timeToShow = 1.0f;                   ///< streak lifetime after the last right-colour item
  engine::ComponentRef<Orvane::Entities::Text> text;  ///< the floating number

  engine::Text* textView = nullptr;
  engine::RectTransform* textRectTransform = nullptr;
  engine::Sequence lifeTimer;
  engine::Sequence alphaSequence;
  int collectedAmount = 0;
  engine::Vector2 random;

  static void VisitFields(engine::FieldVisitor& v, NotificationCollect& n);

  virtual void OnPlayerSpawned() { ResetCollected(); }
  virtual void OnPlayerCollectedRightColor();
  virtual void OnPlayerCollectedWrongColor() { HideView(); }
  virtual void OnPlayerHittedObstackle() { HideView(); }
  virtual void ResetView();
  virtual void StartTextTween(float animationTime, float alphaTo);
  virtual void RestartTimer();
  virtual void ResetCollected() { collectedAmount = 0; }
  virtual void UpdateCollectedAmount();
  void ShowView();
  void HideView();
  bool IsTextShowAvailable() const { return collectedAmount > 0; }

  /// Where the number goes for a runner of x scale `scale` running along `direction`, before
  /// jitter: the offset from the runner's position.
  static engine::Vector3 Indent(float scale, const engine::Vector3& direction, engine::Vector2 jitter);
  /// The number's target scale for a runner of x scale `scale`.
  static float TargetScale(float scale);

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void OnStartHiding() override;

 protected:
  /// The panel's creation step, then the number's text component and rectangle (both required).
  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override { UpdatePlacement(true); }

 private:
  void UpdatePlacement(bool smooth);
  float Opacity() const;
  void SetOpacity(float alpha);
  void LeaveEvents();
  bool subscribedToPlayer_ = false;
};

}  // namespace Orvane::Application::Panels
