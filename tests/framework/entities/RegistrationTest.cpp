// The entity types in templates: their fields load from YAML and survive cloning.
#include "framework/entities/ComponentRegistration.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"
#include "framework/entities/Button.h"
#include "framework/entities/Camera.h"
#include "framework/entities/Text.h"

namespace Orvane::Entities::test {
namespace {

// Loads a button template with two children from YAML text, clones it into a world and reads the
// fields from the clone, so one pass covers both parsing and copying. The fixture fills one
// registry with the entity types, and that registry serves the library and the cloning alike; it
// must be filled before any text is loaded. A second test checks that a misspelt or unknown field
// stops the load.
constexpr const char* kPlay = R"(
name: Play
components:
  - Orvane.Entities.Button:
      disableStaticHandlers: true
      fadeDuration: 0.2
      pressedColor: [0.5, 0.5, 0.5, 1]
      buttonScale: {onPointerDown: {scale: 0.9, time: 0.1}}
      contentOffset: [0, -4, 0]
children:
  - name: Label
    components:
      - Orvane.Entities.Text: {parameter: "Level {0}"}
  - name: Eye
    components:
      - Orvane.Entities.Camera: ~
)";

class Registration : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so the library is built on a registry that is
  // still empty and sees the types added here.
  Registration() { RegisterComponents(registry); }
  engine::World world;
  // Declared before the library, which is constructed from it.
  engine::ComponentRegistry registry;
  engine::TemplateLibrary library{registry};
};

TEST_F(Registration, EntityFieldsLoadAndClone) {
  const engine::Template& play = library.LoadFromText("Prefabs/UI/play", kPlay);
  engine::GameObject& copy = engine::Instantiate(play.root(), registry, world);
  auto* button = copy.GetComponent<Button>();
  ASSERT_NE(nullptr, button);
  EXPECT_TRUE(button->disableStaticHandlers);
  EXPECT_FLOAT_EQ(0.2f, button->fadeDuration);
  EXPECT_FLOAT_EQ(0.5f, button->pressedColor.g);
  EXPECT_FLOAT_EQ(0.9f, button->buttonScale.onPointerDown.scale);
  // The YAML sets only onPointerDown, so its sibling must keep the default.
  EXPECT_FLOAT_EQ(0.0f, button->buttonScale.onPointerUp.scale);
  EXPECT_EQ(engine::Vector3(0, -4, 0), button->contentOffset);
  EXPECT_TRUE(button->interactable);  // default kept

  auto* text = copy.transform().Find("Label")->gameObject().GetComponent<Text>();
  ASSERT_NE(nullptr, text);
  EXPECT_EQ("Level {0}", text->parameter);
  EXPECT_NE(nullptr, copy.transform().Find("Eye")->gameObject().GetComponent<Camera>());
}

TEST_F(Registration, AnUnknownFieldIsAnErrorNamingIt) {
  try {
    // Text has a "parameter" field but no "template", so the message must name the key that was
    // not recognised.
    library.LoadFromText("Prefabs/UI/bad", "components:\n  - Orvane.Entities.Text: {template: x}\n");
    FAIL() << "loaded";
  } catch (const engine::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("template"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Orvane::Entities::test
