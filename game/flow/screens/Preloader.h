#pragma once
// Orvane::Application::Screens::Preloader — the first screen: it starts the framework's
// initialisation when it is created and shows its progress until the application has started.
//
// Creating it (its clone's creation at scene assembly) calls Director::Initialize, whose first
// progress report arrives before the preloader is subscribed; each report sets the progress bar
// (`foreground`'s fill) and the step text (`description`, template "{0}" filled with the type's
// name). The step text stays inactive unless develop mode is on. The preloader is visible from
// the first frame, is not hidden by resets, and hides 0.2 s after ApplicationStarted, fading out
// as a whole over hidingAnimationTime.

#include <string>

#include "engine/resources/ObjectRef.h"
#include "game/flow/screens/Screen.h"

namespace engine {
class FieldVisitor;
}  // namespace engine

namespace Orvane::Entities {
class Node;
class Text;
}  // namespace Orvane::Entities

namespace Orvane::Application::Screens {

class Preloader : public Screen {
 public:
  /// Seconds between ApplicationStarted and the start of hiding.
  static constexpr float hideDelay = 0.2f;

  // Template fields, in order.
  engine::ComponentRef<Entities::Node> foreground;   ///< the progress bar (a filled image)
  engine::ComponentRef<Entities::Text> description;  ///< the name of the step being initialised

  static void VisitFields(engine::FieldVisitor& v, Preloader& p);

  /// One progress report: the bar to `progress` (0 to 1), the step text to `name`.
  virtual void OnInitializationStep(float progress, const std::string& name);
  /// Hides the preloader hideDelay seconds from now.
  virtual void OnApplicationStarted();

  /// The last report received, and how many were received (for a console report of start-up).
  float GetReportedProgress() const { return reportedProgress; }
  const std::string& GetReportedStep() const { return reportedStep; }
  int GetReportCount() const { return reportCount; }

  bool IsDisposeOnStartNeeded() override { return false; }
  bool IsHideOnResetNeeded() override { return false; }
  /// The presentation's subscriptions, then OnApplicationStarted to ApplicationStarted.
  void Subscribe() override;
  void Unsubscribe() override;
  /// The presentation's hiding start, then the whole preloader fades to 0 over hidingAnimationTime.
  void OnStartHiding() override;

 protected:
  /// The creation step: starts the initialisation (std::logic_error naming the object when a
  /// field is not set).
  void Awake() override;
  void OnDestroy() override;

 private:
  void LeaveEvents();

  float reportedProgress = 0.0f;
  std::string reportedStep;
  int reportCount = 0;
  EventSubscription<> startSubscription;  ///< OnApplicationStarted on ApplicationStarted
};

}  // namespace Orvane::Application::Screens
