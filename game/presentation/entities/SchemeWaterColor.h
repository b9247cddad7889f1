#pragma once
// Orvane::Application::Entities::SchemeWaterColor — the water of the current colour scheme: at
// every SettingsChanged the water plane is hidden when the scheme has no water, else shown with
// the scheme's water and foam colours (written into the plane's shared material, "_BaseColor" and
// "_blodColor") at the scheme's height (its ground plane's yLevel).
//
// The shared material is an asset, so its colours as found at creation are put back when the
// application finishes and when this object is destroyed. `waterPlane` must carry a mesh renderer
// with a material and a CameraGroundPlane (checked at creation, naming the object).

#include <string_view>

#include "engine/core/Color.h"
#include "engine/resources/ObjectRef.h"
#include "framework/entities/Node.h"

namespace engine {
class FieldVisitor;
class MeshRenderer;
}  // namespace engine

namespace Orvane::Application {
class CameraGroundPlane;
}

namespace Orvane::Application::Entities {

class SchemeWaterColor : public Orvane::Entities::Node {
 public:
  static constexpr std::string_view foamColorValue = "_blodColor";
  static constexpr std::string_view baseColorValue = "_BaseColor";

  engine::Color initialWaterColor;
  engine::Color initialFoamColor;
  engine::MeshRenderer* waterRenderer = nullptr;
  CameraGroundPlane* groundPlane = nullptr;
  // Template field: the water plane's object.
  engine::ObjectRef waterPlane;

  static void VisitFields(engine::FieldVisitor& v, SchemeWaterColor& s);

  virtual void OnApplicationFinished() { DiscardMaterialChanges(); }
  virtual void OnSettingsChanged() { UpdateScheme(); }
  /// Puts the shared material's two colours back as they were found.
  virtual void DiscardMaterialChanges();
  void UpdateScheme();

  /// The node's subscriptions, then SettingsChanged and ApplicationFinished.
  void Subscribe() override;
  void Unsubscribe() override;

 protected:
  /// Finds the plane's renderer and ground plane, remembers the material's colours, subscribes.
  void Awake() override;
  /// Unsubscribes, then restores the material.
  void OnDestroy() override;

 private:
  void LeaveEvents();
  bool subscribed_ = false;
};

}  // namespace Orvane::Application::Entities
