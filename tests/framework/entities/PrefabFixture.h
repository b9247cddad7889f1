#pragma once
// A content folder of the test's own holding entity templates, the test entity types registered
// for templates, and an active world stepped by fixed frames. Shared by the pool, presentation
// and scene tests.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "framework/entities/ComponentRegistration.h"
#include "framework/entities/IPoolable.h"
#include "framework/entities/Node.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/Templates.h"

namespace prefabtest {

/// What the test entities saw, in order ("create Coin", "dispose Coin").
inline std::vector<std::string> journal;

/// A level element: the category cleared at every reset.
class Element : public Orvane::Entities::Node {
 public:
  static void VisitFields(engine::FieldVisitor& v, Element& e) { v.Field("value", e.value); }
  void OnCreate() override { journal.push_back("create " + gameObject().name()); }
  void OnDispose() override { journal.push_back("dispose " + gameObject().name()); }
  int value = 0;
};
class Coin : public Element, public Orvane::Entities::IPoolable {};
class Spark : public Element, public Orvane::Entities::IPoolable {};
class Block : public Element {};
/// A poolable entity that asks for clones up front.
class Speaker : public Orvane::Entities::Node, public Orvane::Entities::IPoolable {
 public:
  static void VisitFields(engine::FieldVisitor& v, Speaker& s) { v.Field("startElements", s.startElements); }
  int GetPoolStartElementsCount() override { return startElements; }
  int startElements = 3;
};
/// A plain entity that is no Element.
class Prop : public Orvane::Entities::Node {};
inline void RegisterTestEntities(engine::ComponentRegistry& registry) {
  registry.Add<Element>("Element");
  registry.Add<Coin>("Coin");
  registry.Add<Spark>("Spark");
  registry.Add<Block>("Block");
  registry.Add<Speaker>("Speaker");
  registry.Add<Prop>("Prop");
}

class PrefabFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  PrefabFixture() {
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    engine::Paths::SetContentDirectory(root);
    engine::Paths::SetGeneratedContentDirectory({});
    Orvane::ContentStore::Reset();
    Orvane::Templates::Reset();
    Orvane::Templates::AddComponentTypes(&Orvane::Entities::RegisterComponents);
    Orvane::Templates::AddComponentTypes(&RegisterTestEntities);
    journal.clear();
  }
  ~PrefabFixture() override { std::filesystem::remove_all(root); }

  /// Writes `text` to the content file `relative` ("Prefabs/coin.yaml").
  void Write(const std::string& relative, std::string_view text) const {
    std::filesystem::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << text;
  }
  /// The entity of type T on the root of the template at `path`.
  template <class T>
  T& Prototype(std::string_view path) const {
    T* entity = Orvane::Templates::Load(path).root().GetComponent<T>();
    EXPECT_NE(entity, nullptr) << path;
    return *entity;
  }
  void Run(int frames = 1) {
    for (int i = 0; i < frames; ++i) world.RunFrame(kFrame);
  }

  std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orvane-prefabs-" + std::to_string(::getpid()));
  engine::World world;
};

}  // namespace prefabtest
