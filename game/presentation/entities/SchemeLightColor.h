#pragma once
// Orvane::Application::Entities::SchemeLightColor — gives the scene light of its object the
// current colour scheme's light colour, at every PostReset and SettingsChanged. Its object must
// carry the engine light (checked at creation, naming the object).

#include "framework/entities/Node.h"

namespace engine {
class FieldVisitor;
class Light;
}  // namespace engine

namespace Orvane::Application::Entities {

class SchemeLightColor : public Orvane::Entities::Node {
 public:
  engine::Light* lightComponent = nullptr;

  static void VisitFields(engine::FieldVisitor& v, SchemeLightColor& s) { Node::VisitFields(v, s); }

  virtual void OnSettingsChanged() { UpdateColorScheme(); }
  virtual void OnPostReset() { UpdateColorScheme(); }
  /// The light's colour = the scheme's lightColor; nothing without a scheme.
  virtual void UpdateColorScheme();

  /// The node's subscriptions, then PostReset and SettingsChanged.
  void Subscribe() override;
  void Unsubscribe() override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LeaveEvents();
  bool subscribed_ = false;
};

}  // namespace Orvane::Application::Entities
