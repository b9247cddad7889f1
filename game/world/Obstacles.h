#pragma once
// Moving obstacles and randomizers of the level blocks. The obstacles animate only their own
// transform; the harm comes from an ObstacleTrigger on them or their children. Each starts
// moving whenever its object becomes active; the entity base stops its tweens when it goes
// inactive.
//
//   RotatingObstacle: spins about `axis` (local Euler weights) at 180 / time degrees a second,
//                     after `delayOnStart` seconds; `randomRotationDirection` draws the sense
//                     anew on every start.
//   ShiftingObstacle: slides `moveRange` metres along `axis` (local) in `time` seconds, eased
//                     in and out, rests `pause1` s, slides home, rests `pause2` s, and again.
//   MeshRandomizer:   shows one of `meshes`, drawn on every enable.
//   ObjectRandomizer: activates one of `nodes` and deactivates the others, on every enable.
// A randomizer with an empty list fails with std::out_of_range when enabled.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Fields.h"
#include "engine/tween/Sequence.h"
#include "game/entities/Entity.h"

namespace engine {
class MeshFilter;
}

namespace Orvane::Application::Entities {

class MovableObstacle : public Element {
 public:
  virtual void OnReset() {}
  virtual void StartMovement() = 0;
  virtual void StopMovement() = 0;
  virtual bool IsAutoStartAwailable() { return true; }

  static void VisitFields(engine::FieldVisitor& v, MovableObstacle& o) { Element::VisitFields(v, o); }

 protected:
  /// The node's enable hook, OnReset(), then StartMovement() when auto start is allowed.
  void OnEnable() override;
};

class RotatingObstacle : public MovableObstacle {
 public:
  engine::Sequence delayTween;
  engine::Sequence moveSequence;
  engine::Vector3 axis;
  bool clockwise = true;
  bool randomRotationDirection = false;
  float time = 1.0f;
  float delayOnStart = 0.0f;

  void StartMovement() override;
  void StopMovement() override;
  virtual void AnimateMovement();

  static void VisitFields(engine::FieldVisitor& v, RotatingObstacle& o);

 private:
  static void SetTurn(RotatingObstacle& o, const float& fraction);
  engine::Vector3 home_;  // local Euler angles when the motion began
  float sense_ = 1.0f;
};

class ShiftingObstacle : public MovableObstacle {
 public:
  engine::Sequence delayTween;
  engine::Sequence moveSequence;
  engine::Vector3 axis;
  float moveRange = 2.0f;
  float time = 0.5f;
  float delayOnStart = 0.0f;
  float pause1 = 0.0f;
  float pause2 = 0.0f;

  void StartMovement() override;
  void StopMovement() override;
  virtual void AnimateMovement();

  static void VisitFields(engine::FieldVisitor& v, ShiftingObstacle& o);
};

class MeshRandomizer : public engine::Component {
 public:
  std::vector<engine::AssetRef<engine::Mesh>> meshes;
  engine::MeshFilter* targetFilter = nullptr;

  static void VisitFields(engine::FieldVisitor& v, MeshRandomizer& r) { v.Field("meshes", r.meshes); }

 protected:
  void Awake() override;
  void OnEnable() override;
  bool ReceivesFrameCalls() const override { return false; }
};

class ObjectRandomizer : public engine::Component {
 public:
  std::vector<engine::ComponentRef<Orvane::Entities::Node>> nodes;

  static void VisitFields(engine::FieldVisitor& v, ObjectRandomizer& r) { v.Field("nodes", r.nodes); }

 protected:
  void OnEnable() override;
  bool ReceivesFrameCalls() const override { return false; }
};

}  // namespace Orvane::Application::Entities
