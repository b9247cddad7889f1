/*
 * Checks the table that maps layer indexes 0 to 31 to names and back, including the answers for
 * unnamed and out-of-range layers.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Layers.h"

namespace Layers = engine::Layers;

TEST(Layers, HasTheDefaultNames) {
  struct Case {
    int layer;
    const char* name;
  };
  const Case cases[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}, {8, "Ground"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Layers::NameToLayer(c.name), c.layer) << c.name;
    EXPECT_EQ(Layers::LayerToName(c.layer), c.name);
  }
  // Unnamed layers and indexes out of range both give an empty name, so the result alone cannot
  // tell them apart.
  EXPECT_EQ(Layers::LayerToName(3), "");
  EXPECT_EQ(Layers::LayerToName(-1), "");
  EXPECT_EQ(Layers::LayerToName(32), "");
  EXPECT_EQ(Layers::NameToLayer(""), -1);
  EXPECT_EQ(Layers::NameToLayer("ground"), -1);  // exact names only
}

TEST(Layers, NamesCanBeSet) {
  Layers::SetName(9, "Items");
  EXPECT_EQ(Layers::NameToLayer("Items"), 9);
  // The names are shared by the whole process, so layer 9 is cleared again for the tests that
  // follow.
  Layers::SetName(9, "");
  EXPECT_EQ(Layers::NameToLayer("Items"), -1);
  EXPECT_THROW(Layers::SetName(32, "Nope"), std::out_of_range);
}
