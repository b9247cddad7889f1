#pragma once
// The scene tests' entity types: a camera entity that brings its camera component (templates
// cannot carry engine components yet), and presentations that record their order of creation.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/resources/ComponentRegistry.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Presentation.h"
#include "tests/framework/entities/PrefabFixture.h"

namespace prefabtest {

class RigCamera : public Orvane::Entities::Camera {
 protected:
  void Awake() override {
    if (gameObject().GetComponent<engine::Camera>() == nullptr) gameObject().AddComponent<engine::Camera>();
  }
};

/// A presentation that records its creation ("create <name>").
class Overlay : public Orvane::Presentations::Presentation {
 public:
  void OnCreate() override { journal.push_back("create " + gameObject().name()); }
};

inline void RegisterSceneEntities(engine::ComponentRegistry& registry) {
  registry.Add<RigCamera>("RigCamera");
  registry.Add<Overlay>("Overlay");
}

}  // namespace prefabtest
