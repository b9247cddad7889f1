// Colour schemes over resets, and what follows them: the water (shown, hidden, coloured, at its
// height), the light, the sky, the ambient colours and the fog globals; quitting and destruction
// give the shared water material back as it was found and switch the fog keywords off.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "framework/resources/ContentStore.h"
#include "game/events/Events.h"
#include "game/flow/LevelsManager.h"
#include "game/presentation/effects/Effects.h"
#include "game/presentation/entities/CameraGroundPlane.h"
#include "game/presentation/entities/SchemeLightColor.h"
#include "game/presentation/entities/SchemeWaterColor.h"
#include "game/presentation/managers/ColorSchemeManager.h"
#include "game/presentation/managers/EnvironmentManager.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using Orvane::Application::CameraGroundPlane;
using Orvane::Application::Events;
using Orvane::Application::Entities::SchemeLightColor;
using Orvane::Application::Entities::SchemeWaterColor;
using Orvane::Application::Managers::ColorSchemeManager;
using Orvane::Application::Managers::EnvironmentManager;
using Orvane::Application::Managers::LevelsManager;
namespace Effects = Orvane::Effects;

// One row is one scheme file: the fixture writes it to disk and the tests read the same row back
// as the expected result. Tests pair row i with the scheme shown after reset i + 1, so the order
// of the rows is part of the expectation.
struct SchemeFile {
  const char* name;
  const char* water;    // "#RRGGBB", or nullptr for a scheme without water
  const char* foam;
  float height;
  const char* light;
  // Written as skyboxFogPower, which must lie in 0 .. 10; a value outside that range makes the
  // load throw.
  float fogPower;
};

// Three schemes A, B, C (B without water) in the "Schemes" folder of a content copy.
const SchemeFile kSchemes[] = {
    {"a", "#102030", "#A0A0A0", -0.4f, "#FF0000", 0.5f},
    {"b", nullptr, "#B0B0B0", -0.9f, "#00FF00", 1.5f},
    {"c", "#405060", "#C0C0C0", -1.2f, "#0000FF", 3.0f},
};

// Each test runs on its own content folder holding three generated scheme files. The constructor
// writes the files, points the engine at them and raises ApplicationLoaded, which loads the
// schemes; no scheme is current until a test requests its first reset.
class Schemes : public flowtest::FlowFixture {
 protected:
  Schemes() {
    const std::filesystem::path content = data.path() / "content";
    // Creating the nested folder also creates "content" itself, which has to exist before the
    // Settings folder can be copied into it.
    std::filesystem::create_directories(content / "Schemes");
    // The real settings, for the level flow.
    std::filesystem::copy(std::filesystem::path(ORVANE_SOURCE_DIR) / "content" / "Settings", content / "Settings");
    // Each stream closes at the end of its turn, so all three files are complete on disk before
    // ApplicationLoaded reads them.
    for (const SchemeFile& s : kSchemes) {
      std::ofstream out(content / "Schemes" / (std::string(s.name) + ".yaml"));
      // The colours are quoted because an unquoted # after a space starts a YAML comment and the
      // value would be lost. A scheme without water still gets a waterColor, #000000, so every
      // file has the same keys and enableWater alone says whether the water shows.
      out << "class: Orvane.Application.Settings.Scheme\n"
          << "lightColor: \"" << s.light << "\"\n"
          << "ambientSkyColor: \"" << s.light << "\"\n"
          << "enableWater: " << (s.water != nullptr ? "true" : "false") << "\n"
          << "waterColor: \"" << (s.water != nullptr ? s.water : "#000000") << "\"\n"
          << "foamColor: \"" << s.foam << "\"\n"
          << "waterHeight: " << s.height << "\n"
          << "skyboxFogPower: " << s.fogPower << "\n";
    }
    // The directory is switched before the store is reset and the managers are set up, so what
    // they load comes from the folder written above.
    engine::Paths::SetContentDirectory(content);
    Orvane::ContentStore::Reset();
    MakeMachines();
    ColorSchemeManager::EnsureInitialized();
    EnvironmentManager::EnsureInitialized();
    // Loading happens inside this call, so it comes last. Tests that change the folder afterwards
    // raise the event again to have it read anew.
    Events::ApplicationLoaded.Call();
  }
  ~Schemes() override {
    // The world has to go before the material. Members are destroyed in reverse order of
    // declaration, which would free the material first, while a water component that is destroyed
    // still writes the original colours back into it.
    world.reset();
    // Render settings and shader globals are shared by the whole process, so a scheme's fog and
    // ambient colours would otherwise carry over into the next test.
    engine::RenderSettings::Reset();
    engine::ShaderGlobals::Reset();
  }

  /// Which scheme is current, by its light colour's name in kSchemes; "none" before the first.
  static std::string Current() {
    const auto* s = ColorSchemeManager::GetCurrentScheme();
    if (s == nullptr) return "none";
    // Schemes are matched by address, and the index then gives the name, so the loaded order has
    // to be that of kSchemes. With only "a" loaded, index 0 matches and the loop returns before it
    // reads index 1.
    for (std::size_t i = 0; i < 3; ++i) {
      if (ColorSchemeManager::loadedSchemes()[i].get() == s) return kSchemes[i].name;
    }
    return "unknown";
  }

  /// A water object as the content's template lays it out, with a material of its own.
  SchemeWaterColor& MakeWater() {
    world = std::make_unique<engine::World>();
    shader = engine::Shader::Load(std::filesystem::path(ORVANE_SOURCE_DIR) / "content" / "Shaders", "Water");
    material = std::make_unique<engine::Material>(*shader, "Water");
    // Both starting colours differ from those of every scheme, so a test can tell a restored
    // material from a coloured one.
    material->SetColor("_BaseColor", engine::Color(0.1f, 0.2f, 0.3f, 1));
    material->SetColor("_blodColor", engine::Color(0.9f, 0.8f, 0.7f, 1));
    engine::GameObject& root = world->CreateObject("Water");
    // The root stays inactive until waterPlane is set, so the component is not enabled without its
    // plane.
    root.SetActive(false);
    engine::GameObject& plane = world->CreateObject("WaterPlane");
    plane.transform().SetParent(&root.transform(), false);
    plane.AddComponent<engine::MeshFilter>();
    // The renderer gets a plain pointer and the fixture keeps ownership, so tests can read the
    // colours through `material` even after the water object is destroyed.
    plane.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material.get());
    plane.AddComponent<CameraGroundPlane>();
    SchemeWaterColor& water = root.AddComponent<SchemeWaterColor>();
    water.waterPlane = engine::ObjectRef(&plane);
    root.SetActive(true);
    return water;
  }

  static engine::Color Hex(const char* text) {
    // Skips the # and takes the i-th pair of hex digits: for "#102030" and i = 1 it reads "20",
    // which is 32, and returns 32 / 255, about 0.125.
    const auto byte = [text](int i) { return static_cast<float>(std::stoi(std::string(text + 1 + 2 * i, 2), nullptr, 16)) / 255.0f; };
    return {byte(0), byte(1), byte(2), 1.0f};
  }

  std::unique_ptr<engine::World> world;
  // Declared before the material, which is built from it, so that the material is destroyed first.
  std::unique_ptr<engine::Shader> shader;
  std::unique_ptr<engine::Material> material;
};

// Five resets over three schemes wrap round once, giving a, b, c, a, b. Failing and succeeding
// alternate in between to show that the outcome neither holds a scheme back nor skips one.
TEST_F(Schemes, ResetsShowTheSchemesInTurnWhateverTheLevelsOutcome) {
  EXPECT_EQ(Current(), "none") << "no scheme before the first reset";
  std::vector<std::string> seen;
  // Each level ends as the row says before the reset that leaves it.
  const char* outcomes[] = {"start", "failed", "succeeded", "failed", "succeeded"};
  // "start" matches neither branch, so the first reset happens without any level having ended.
  for (const char* outcome : outcomes) {
    if (std::string(outcome) == "failed") LevelsManager::PerformLevelFailed();
    if (std::string(outcome) == "succeeded") LevelsManager::PerformLevelSucceed();
    Events::RequestReset();
    seen.push_back(Current());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c", "a", "b"}));
  // The first scheme counts as a change too, which makes five for five resets.
  EXPECT_EQ(flowtest::Only({"SettingsChanged"}).size(), 5u) << "one SettingsChanged per change";
}

// The constructor has already loaded three schemes, so two files are deleted and the event is
// raised again to load the folder with "a" alone. Three resets then give a single SettingsChanged:
// the first goes from no scheme to "a", and the other two stay on it.
TEST_F(Schemes, OneSchemeChangesNothingAfterTheFirstReset) {
  std::filesystem::remove(data.path() / "content" / "Schemes" / "b.yaml");
  std::filesystem::remove(data.path() / "content" / "Schemes" / "c.yaml");
  Events::ApplicationLoaded.Call();
  for (int i = 0; i < 3; ++i) Events::RequestReset();
  EXPECT_EQ(Current(), "a");
  EXPECT_EQ(flowtest::Only({"SettingsChanged"}).size(), 1u);
}

TEST_F(Schemes, ABrokenSchemeNamesItsFile) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"- not a map\n", "must be a map"},
      {"class: Orvane.Application.Settings.Music\n", "class: Orvane.Application.Settings.Scheme"},
      {"class: Orvane.Application.Settings.Scheme\nskyboxFogPower: 12\n", "outside 0 .. 10"},
      {"class: Orvane.Application.Settings.Scheme\nwaterColor: blue\n", "waterColor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Opening the file truncates it, so each case replaces the one before. The temporary stream is
    // destroyed at the end of this statement, which puts the text on disk before the load below.
    std::ofstream(data.path() / "content" / "Schemes" / "broken.yaml") << c.text;
    try {
      Events::ApplicationLoaded.Call();
      // ADD_FAILURE records the failure without leaving the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "loaded";
    } catch (const std::exception& e) {
      // The message has to carry both the file, with its folder, and the reason, so that somebody
      // editing content can find the mistake.
      EXPECT_NE(std::string(e.what()).find("Schemes/broken.yaml"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// Scheme "b" in the middle covers both directions: the plane hides after "a" and has to come back
// for "c". That works because the component sits on the root, which stays active while its child
// plane is switched off.
TEST_F(Schemes, TheWaterFollowsTheSchemeAndHidesWithoutWater) {
  SchemeWaterColor& water = MakeWater();
  engine::GameObject& plane = *water.waterPlane;
  struct Row {
    const char* scheme;
    bool shown;
  };
  const Row rows[] = {{"a", true}, {"b", false}, {"c", true}};
  for (std::size_t i = 0; i < 3; ++i) {
    Events::RequestReset();
    SCOPED_TRACE(rows[i].scheme);
    // Asserted rather than expected, since the checks below use row i and would mean nothing
    // against another scheme.
    ASSERT_EQ(Current(), rows[i].scheme);
    EXPECT_EQ(plane.activeSelf(), rows[i].shown);
    // Without water only the hiding matters, and kSchemes has a null water colour there that Hex
    // could not read.
    if (!rows[i].shown) continue;
    EXPECT_EQ(material->GetColor("_BaseColor"), Hex(kSchemes[i].water));
    EXPECT_EQ(material->GetColor("_blodColor"), Hex(kSchemes[i].foam));
    // The height reaches the plane through CameraGroundPlane's yLevel, so that is read here and
    // not the transform's position.
    EXPECT_FLOAT_EQ(plane.GetComponent<CameraGroundPlane>()->yLevel, kSchemes[i].height);
  }
}

TEST_F(Schemes, QuittingRestoresTheWaterMaterialAndSwitchesTheFogOff) {
  // The same values MakeWater puts into the material.
  const engine::Color water0 = engine::Color(0.1f, 0.2f, 0.3f, 1), foam0 = engine::Color(0.9f, 0.8f, 0.7f, 1);
  MakeWater();
  Events::RequestReset();
  // These two assertions prove that the reset did change the material and the fog. Without them
  // the checks after quitting could pass although nothing had ever been altered.
  ASSERT_EQ(material->GetColor("_BaseColor"), Hex(kSchemes[0].water));
  ASSERT_TRUE(engine::ShaderGlobals::IsKeywordEnabled(Effects::Keywords::skyboxFogSpherical));
  // Every fog keyword on, as a shader set-up might leave them.
  Effects::EffectManager::EnableFog(1u | 2u | 4u);
  // Switched on by name, because the mode bits 1, 2 and 4 above stand for USE_FOG,
  // ORVANE_LINEAR_FOG_GLOBAL and FOG_SKYBOX_SPHERE.
  engine::ShaderGlobals::EnableKeyword(Effects::Keywords::engineFogEnabled);
  Events::ApplicationFinished.Call();
  EXPECT_EQ(material->GetColor("_BaseColor"), water0);
  EXPECT_EQ(material->GetColor("_blodColor"), foam0);
  for (std::string_view k : {Effects::Keywords::fogEnabled, Effects::Keywords::engineFogEnabled,
                             Effects::Keywords::customFogEnabled, Effects::Keywords::skyboxFogSpherical}) {
    EXPECT_FALSE(engine::ShaderGlobals::IsKeywordEnabled(k)) << k;
  }
}

TEST_F(Schemes, DestroyingTheWaterRestoresItsMaterialAndLeavesTheEvents) {
  SchemeWaterColor& water = MakeWater();
  Events::RequestReset();
  // Destroys the root together with its component, so `water` must not be used after this line.
  // The checks go through the fixture's material instead.
  world->DestroyImmediate(water.gameObject());
  EXPECT_EQ(material->GetColor("_BaseColor"), engine::Color(0.1f, 0.2f, 0.3f, 1));
  Events::RequestReset();  // reaches no destroyed listener
  EXPECT_EQ(material->GetColor("_BaseColor"), engine::Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(Schemes, TheLightAmbientAndSkyFogFollowTheScheme) {
  world = std::make_unique<engine::World>();
  engine::GameObject& sun = world->CreateObject("Sun");
  sun.SetActive(false);
  // The Light has to be added before SchemeLightColor, whose AddComponent throws on an object
  // without one.
  engine::Light& light = sun.AddComponent<engine::Light>();
  sun.AddComponent<SchemeLightColor>().Subscribe();
  sun.SetActive(true);
  // The three light colours are pure red, green and blue, so a colour left over from the previous
  // scheme cannot pass for the current one.
  for (std::size_t i = 0; i < 3; ++i) {
    Events::RequestReset();
    SCOPED_TRACE(kSchemes[i].name);
    EXPECT_EQ(light.color(), Hex(kSchemes[i].light));
    // The fixture writes the same value to lightColor and ambientSkyColor, which is why both are
    // compared with `light`.
    EXPECT_EQ(engine::RenderSettings::Current().ambientSkyColor, Hex(kSchemes[i].light));
    EXPECT_FALSE(engine::RenderSettings::Current().fog) << "the engine's own fog is off";
    // The scheme's skyboxFogPower ends up in this shader global.
    EXPECT_FLOAT_EQ(engine::ShaderGlobals::GetFloat(Effects::Param::customSkyboxFogStart), kSchemes[i].fogPower);
    EXPECT_TRUE(engine::ShaderGlobals::IsKeywordEnabled(Effects::Keywords::skyboxFogSpherical));
    EXPECT_FALSE(engine::ShaderGlobals::IsKeywordEnabled(Effects::Keywords::customFogEnabled)) << "left as it was";
  }
}

TEST_F(Schemes, ALightEntityWithoutALightIsAnError) {
  world = std::make_unique<engine::World>();
  engine::GameObject& o = world->CreateObject("Lamp");
  try {
    // The error comes from AddComponent itself, before any reset. An exception of another type is
    // not caught here and would fail the test.
    o.AddComponent<SchemeLightColor>();
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"Lamp\" needs a Light"), std::string::npos) << e.what();
  }
}

// The mode is a set of bits: 5 is 4 + 1 and gives USE_FOG and the sphere but not the linear fog,
// and 7 gives all three. The keywords are spelled out instead of taken from Effects::Keywords, so
// a changed constant shows up here.
TEST(EffectManager, EnableFogSwitchesOnlyTheSelectedKeywords) {
  struct Case {
    std::uint32_t mode;
    bool useFog, linear, sphere;
  };
  const Case cases[] = {
      {1, true, false, false}, {2, false, true, false}, {4, false, false, true}, {5, true, false, true}, {7, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // EnableFog is tried from a state with no keywords on, or those of the previous case would
    // count as its own.
    engine::ShaderGlobals::Reset();
    Effects::EffectManager::EnableFog(c.mode);
    EXPECT_EQ(engine::ShaderGlobals::IsKeywordEnabled("USE_FOG"), c.useFog);
    EXPECT_EQ(engine::ShaderGlobals::IsKeywordEnabled("ORVANE_LINEAR_FOG_GLOBAL"), c.linear);
    EXPECT_EQ(engine::ShaderGlobals::IsKeywordEnabled("FOG_SKYBOX_SPHERE"), c.sphere);
  }
  // This test does not use the Schemes fixture, whose destructor resets the globals, so it has to
  // do so itself.
  engine::ShaderGlobals::Reset();
}

}  // namespace
