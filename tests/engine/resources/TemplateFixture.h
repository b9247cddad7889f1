#pragma once
// A template library over tests/engine/resources/data with the test components registered.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateLibrary.h"
#include "tests/engine/resources/TestComponents.h"

namespace restest {

class TemplateFixture : public ::testing::Test {
 protected:
  TemplateFixture() : store(RESOURCES_TEST_DATA) { RegisterTestComponents(registry); }

  /// The message of the ResourceError that loading `text` as "Prefabs/UI/button" throws.
  std::string LoadError(const std::string& text) {
    engine::TemplateLibrary fresh(registry, &store, &assets);
    try {
      fresh.LoadFromText("Prefabs/UI/button", text);
    } catch (const engine::ResourceError& e) {
      return e.what();
    }
    return "";
  }

  engine::World world;
  engine::ResourceStore store;
  engine::ComponentRegistry registry;
  engine::AssetResolvers assets;
  engine::TemplateLibrary library{registry, &store, &assets};
};

}  // namespace restest
