#pragma once
// A world for entity tests: objects with entities, UI objects under a root canvas with a UI event
// system, and frames of a fixed length so that tween times come out exact.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace Orvane::Entities::test {

class EntityFixture : public ::testing::Test {
 protected:
  /// A quarter second: a power of two, so that sums of frames are exact.
  static constexpr float kFrame = 0.25f;

  EntityFixture();

  /// A new root object carrying a T.
  template <class T, class... Args>
  T& Make(const std::string& name, Args&&... args) {
    return world.CreateObject(name).AddComponent<T>(std::forward<Args>(args)...);
  }
  /// A new child of `parent` carrying a T.
  template <class T>
  T& MakeChild(const std::string& name, engine::GameObject& parent) {
    return world.CreateObject(name, &parent.transform()).AddComponent<T>();
  }
  /// A UI object under the canvas (or `parent`), lower-left corner at (x, y), size w × h.
  engine::RectTransform& UIBox(const std::string& name, float x, float y, float w, float h,
                               engine::Transform* parent = nullptr);
  /// Runs `frames` frames of kFrame seconds.
  void Run(int frames = 1);

  engine::World world;
  engine::RectTransform* canvas = nullptr;
};

}  // namespace Orvane::Entities::test
