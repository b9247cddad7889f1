// The name registries of materials, meshes and sprites, read from a content folder of the test's
// own: what they load, their exact failure texts, and the asset look-ups templates use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Paths.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Material.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceError.h"
#include "engine/ui/Sprite.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/MaterialsManager.h"
#include "framework/resources/AnimationClipsManager.h"
#include "framework/resources/AnimatorControllersManager.h"
#include "framework/resources/MeshesManager.h"
#include "framework/resources/SpritesManager.h"
#include "framework/resources/Templates.h"

namespace {

using Orvane::Managers::MaterialsManager;
using Orvane::Managers::AnimationClipsManager;
using Orvane::Managers::AnimatorControllersManager;
using Orvane::Managers::MeshesManager;
using Orvane::Managers::SpritesManager;

// A content folder of the test's own, with the shader the materials use.
class AssetContent : public ::testing::Test {
 protected:
  // The process id in the name keeps two test processes that run at once out of each other's
  // folder. Tests in one process share the path, so SetUp and TearDown both clear it.
  std::filesystem::path root = std::filesystem::temp_directory_path() / ("orvane-assets-" + std::to_string(::getpid()));

  void SetUp() override {
    // Files left by a run that died before TearDown would be loaded as extra assets and upset the
    // counts, so the folder goes first.
    std::filesystem::remove_all(root);
    engine::Paths::SetContentDirectory(root);
    // The empty path means no generated folder, so the registries see just what the test writes.
    // Tests that need one set it themselves and reset the store again.
    engine::Paths::SetGeneratedContentDirectory({});
    Orvane::ContentStore::Reset();
    // These defaults are what a material reads back when its file sets nothing: _Glossiness gives
    // 0.5. _BaseMap is declared in the fragment file instead, so a material that sets both kinds
    // relies on the properties of the two stages being joined.
    Write("Shaders/Test.vert",
          "#pragma orvane property _BaseColor color 1 1 1 1\n"
          "#pragma orvane property _Glossiness float 0.5\n"
          "#pragma orvane property _Offset vector 0 0 0 0\n"
          "#pragma orvane keywords USE_FOG\n"
          "void main() {}\n");
    Write("Shaders/Test.frag", "#pragma orvane property _BaseMap texture white\nvoid main() {}\n");
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  void Write(const std::string& relative, std::string_view text) const {
    // An output stream does not create folders, so a nested name such as
    // "Materials/Level/Stone.yaml" needs its parents made first. Folders that already exist are no
    // error.
    std::filesystem::create_directories((root / relative).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next line of a test can load it.
    std::ofstream(root / relative, std::ios::binary) << text;
  }
  void WritePng(const std::string& relative, int width, int height) const {
    engine::Bitmap image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel, all 255, make an opaque white picture: 64 by 32 takes 8192 bytes. The
    // tests look at sizes and names, not at colours.
    image.rgba.assign(static_cast<std::size_t>(width * height * 4), 255);
    image.WritePng(root / relative);
  }
};

// Runs f and hands back the text of the std::exception it throws. The exception's type is lost
// here, so tests that care about it add an EXPECT_THROW. Anything not derived from std::exception
// passes through to the test.
template <class F>
std::string FailureOf(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  // A call that wrongly succeeds gives this text, which matches none of the expected messages, so
  // the comparison fails instead of passing unnoticed.
  return "(no failure)";
}

// --- Materials -------------------------------------------------------------------------------

TEST_F(AssetContent, MaterialsAreReadWithTheirShaderValuesAndTextures) {
  // Gold sets every property of the shader plus its blend, queue, culling and keyword, while Stone
  // names just the shader and so shows the defaults. The picture has to exist, because a material
  // naming a missing texture is refused.
  WritePng("Textures/gold.png", 2, 2);
  Write("Materials/Gold.yaml",
        "shader: Test\n"
        "blend: transparent\n"
        "queue: 2600\n"
        "cull: off\n"
        "keywords: [USE_FOG]\n"
        "properties:\n"
        "  _BaseColor: [1, 0.5, 0]\n"
        "  _Glossiness: 0.8\n"
        "  _Offset: [1, 2, 3, 4]\n"
        "  _BaseMap: Textures/gold\n");
  Write("Materials/Level/Stone.yaml", "shader: Test\n");

  const auto materials = MaterialsManager::GetMaterials();
  // ASSERT rather than EXPECT, because the indexing below would read past the end of a shorter
  // list.
  ASSERT_EQ(materials.size(), 2u);
  EXPECT_EQ(materials[0]->name(), "Gold");  // path order: "Materials/Gold" < "Materials/Level/Stone"
  EXPECT_EQ(materials[1]->name(), "Stone");

  engine::Material& gold = MaterialsManager::GetMaterialByName("Gold");
  // The file gives three numbers, [1, 0.5, 0], and the missing alpha is read as 1.
  EXPECT_EQ(gold.GetColor("_BaseColor"), engine::Color(1, 0.5f, 0, 1));
  EXPECT_FLOAT_EQ(gold.GetFloat("_Glossiness"), 0.8f);
  EXPECT_EQ(gold.GetVector("_Offset"), engine::Vector4(1, 2, 3, 4));
  // The main texture comes from _BaseMap. Its name is the path inside the content folder without
  // the extension, just as the material file writes it.
  ASSERT_NE(gold.mainTexture(), nullptr);
  EXPECT_EQ(gold.mainTexture()->name(), "Textures/gold");
  EXPECT_EQ(gold.mainTexture()->width(), 2);
  EXPECT_EQ(gold.blendMode(), engine::BlendMode::Transparent);
  EXPECT_EQ(gold.renderQueue(), 2600);
  EXPECT_EQ(gold.cullMode(), engine::CullMode::Off);
  EXPECT_TRUE(gold.IsKeywordEnabled("USE_FOG"));

  // Unset values fall back to the shader's.
  engine::Material& stone = MaterialsManager::GetMaterialByName("Stone");
  EXPECT_FLOAT_EQ(stone.GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(stone.cullMode(), engine::CullMode::Back);
  // Find answers an unknown name with null, where Get throws.
  EXPECT_EQ(MaterialsManager::FindMaterialByName("Nope"), nullptr);
}

TEST_F(AssetContent, AMissingMaterialNameFailsWithTheRegistrysText) {
  // One good material is present, so the failure below is about the misspelt name and not about an
  // empty registry.
  Write("Materials/Gold.yaml", "shader: Test\n");
  // The type is checked apart from the text: an unknown name is out_of_range, while a failed
  // loading is invalid_argument.
  EXPECT_THROW(MaterialsManager::GetMaterialByName("Glod"), std::out_of_range);
  EXPECT_EQ(FailureOf([] { MaterialsManager::GetMaterialByName("Glod"); }),
            "Material with name <b>Glod</b> did not found");
}

TEST_F(AssetContent, ADuplicateMaterialNameStopsTheLoadingAndLeavesTheRegistryUnusable) {
  // A material is named after its file alone, so the folders A and B do not keep these two apart.
  Write("Materials/A/Gold.yaml", "shader: Test\n");
  Write("Materials/B/Gold.yaml", "shader: Test\n");
  const std::string message = "Material with name <b>Gold</b> already added to the dictionary";
  EXPECT_THROW(MaterialsManager::GetMaterials(), std::invalid_argument);
  // Every later use fails the same way: nothing half-loaded is handed out.
  EXPECT_EQ(FailureOf([] { MaterialsManager::GetMaterialByName("Gold"); }), message);
  // Find throws here too, although it gives null for a name that is merely unknown: the loading
  // fails before there is anything to search.
  EXPECT_EQ(FailureOf([] { MaterialsManager::FindMaterialByName("Gold"); }), message);
}

// Bad descriptions name the file, the line and what is wrong.
struct BadMaterial {
  // Becomes the last part of the test's name, so it may hold letters and digits but no spaces, and
  // must differ within one suite.
  const char* name;
  const char* text;
  const char* expected;  // a part of the message
};

class BadMaterials : public AssetContent, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterials, AreRefusedNamingTheFileAndTheProblem) {
  WritePng("Textures/gold.png", 1, 1);
  // This is the one material in the folder, so a failure of the loading can come from no other
  // file.
  Write("Materials/Bad.yaml", GetParam().text);
  // If the bad file were accepted, the message would be "(no failure)" and both searches below
  // would fail and print it.
  const std::string message = FailureOf([] { MaterialsManager::GetMaterials(); });
  EXPECT_NE(message.find("Materials/Bad.yaml"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

// Most rows keep a valid "shader: Test" so that the fault under test is the one reported.
// UnknownKey, for example, has the right key as well as "sheder"; with the misspelt key alone, the
// missing shader would be a second fault. The closing lambda turns each row's name into its test
// name.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, BadMaterials,
    ::testing::Values(BadMaterial{"UnknownShader", "shader: Nope\n", "shader \"Nope\" does not exist"},
                      BadMaterial{"NoShader", "properties: {}\n", "needs \"shader: <name>\""},
                      BadMaterial{"UnknownKey", "shader: Test\nsheder: Test\n", "unknown key \"sheder\""},
                      BadMaterial{"UndeclaredProperty", "shader: Test\nproperties:\n  _Colour: [1, 1, 1]\n",
                                  "has no property _Colour"},
                      BadMaterial{"WrongValue", "shader: Test\nproperties:\n  _Glossiness: shiny\n", "must be a number"},
                      BadMaterial{"MissingTexture", "shader: Test\nproperties:\n  _BaseMap: Textures/silver\n",
                                  "texture \"Textures/silver\" for _BaseMap does not exist"},
                      BadMaterial{"UnknownBlend", "shader: Test\nblend: glassy\n", "unknown blend \"glassy\""},
                      BadMaterial{"NotAMap", "[1, 2]\n", "a material description is a map"}),
    [](const auto& param) { return std::string(param.param.name); });

// --- Meshes ----------------------------------------------------------------------------------

TEST_F(AssetContent, MeshesAreReadFromTheirDescriptionsAndFoundByName) {
  // Cube takes its name from the file, while the next file carries a "name" key, which replaces
  // the file's name.
  Write("Models/Primitives/Cube.yaml", "primitive: cube\nsize: 2\n");
  Write("Models/Ball.yaml", "primitive: sphere\nname: Marble\nradius: 0.25\n");

  const auto meshes = MeshesManager::GetMeshes();
  ASSERT_EQ(meshes.size(), 2u);
  // The list follows the paths, not the names: "Models/Ball" comes before
  // "Models/Primitives/Cube", so Marble leads although Cube would sort first by name.
  EXPECT_EQ(meshes[0]->name(), "Marble");
  EXPECT_EQ(meshes[1]->name(), "Cube");
  // The size is the full edge length, not half of it: size 2 gives bounds 2 wide.
  EXPECT_FLOAT_EQ(MeshesManager::GetMeshesByName("Cube").bounds().Size().x, 2.0f);
  // Once a mesh has a name of its own, its file name no longer finds it.
  EXPECT_EQ(FailureOf([] { MeshesManager::GetMeshesByName("Ball"); }), "Mesh with name <b>Ball</b> did not found");
}

TEST_F(AssetContent, ADuplicateMeshNameStopsTheLoading) {
  Write("Models/A/Cube.yaml", "primitive: cube\n");
  Write("Models/B/Cube.yaml", "primitive: cube\n");
  EXPECT_EQ(FailureOf([] { MeshesManager::GetMeshes(); }), "Mesh with name <b>Cube</b> already added to the dictionary");
  // A look-up after the failed loading reports the duplicate as invalid_argument, not the
  // out_of_range of an unknown name.
  EXPECT_THROW(MeshesManager::GetMeshesByName("Cube"), std::invalid_argument);
}

TEST_F(AssetContent, TheContentsModelsAllLoad) {
  // Leaves the temporary folder for the project's real content. As in SetUp, the store is reset
  // after the path has changed.
  engine::Paths::SetContentDirectory(ORVANE_SOURCE_DIR "/content");
  Orvane::ContentStore::Reset();
  EXPECT_EQ(MeshesManager::GetMeshesByName("Cube").name(), "Cube");
  // A lower bound, so that adding a model does not break the test.
  EXPECT_GE(MeshesManager::GetMeshes().size(), 6u);
}

TEST_F(AssetContent, TheBuiltCharacterJoinsAfterTheContentsModels) {
  engine::Paths::SetContentDirectory(ORVANE_SOURCE_DIR "/content");
  // The Runner model is read from the build folder, so the generated content has to be there
  // before this test runs.
  engine::Paths::SetGeneratedContentDirectory(ORVANE_BINARY_DIR "/generated-content");
  Orvane::ContentStore::Reset();
  EXPECT_EQ(MeshesManager::GetMeshesByName("Runner").subMeshCount(), 2);
  // Calling back() on an empty list is undefined, so the test stops here if there are no models.
  ASSERT_FALSE(MeshesManager::GetModels().empty());
  EXPECT_EQ(MeshesManager::GetModels().back()->name(), "Runner");
  // The addresses of the two names are compared, not their texts, so the first mesh must be the
  // very object the look-up returns.
  EXPECT_EQ(&MeshesManager::GetMeshes().front()->name(), &MeshesManager::GetMeshesByName("Capsule").name())
      << "the contents' own meshes come first";
}

// --- Animation clips -------------------------------------------------------------------------

TEST_F(AssetContent, ClipsAreReadFromTheirDescriptionsAndNamedAfterTheirFiles) {
  // The folder "Items" is no part of the clip's name; "pulse" comes from the file alone.
  Write("Animations/Items/pulse.yaml", "wrap: loop\ncurves:\n  - {property: localScale, keys: [[0, [1, 1, 1]], [0.5, [1.2, 1.2, 1.2]]]}\n");
  EXPECT_EQ(AnimationClipsManager::GetClipByName("pulse").wrapMode(), engine::AnimationWrapMode::Loop);
  EXPECT_EQ(FailureOf([] { AnimationClipsManager::GetClipByName("spin"); }), "AnimationClip with name <b>spin</b> did not found");
  // Resolvers are looked up by the pointer type, AnimationClip*, and not by the class itself.
  const auto* resolver = Orvane::Templates::Assets().Get(typeid(engine::AnimationClip*));
  ASSERT_NE(resolver, nullptr);
  // Equal addresses show that the resolver hands out the registry's own clip and not a second
  // copy.
  EXPECT_EQ(resolver->find("pulse"), &AnimationClipsManager::GetClipByName("pulse"));
}

TEST_F(AssetContent, ATakenClipNameStopsTheLoading) {
  // Both files get the same valid text, which leaves the shared name as the one thing to refuse.
  const std::string ok = "curves:\n  - {property: localScale, keys: [[0, [1, 1, 1]]]}\n";
  Write("Animations/a/pulse.yaml", ok);
  Write("Animations/b/pulse.yaml", ok);
  EXPECT_EQ(FailureOf([] { AnimationClipsManager::GetClips(); }), "AnimationClip with name <b>pulse</b> already added to the dictionary");
}

TEST_F(AssetContent, ABadClipDescriptionStopsTheLoadingNamingItsFileAndLine) {
  Write("Animations/spin.yaml", "curves:\n  - {property: spin, keys: [[0, 1]]}\n");
  // The bad curve stands on the second line of the file, hence ":2:". The wording after that is
  // left open.
  EXPECT_THAT(FailureOf([] { AnimationClipsManager::GetClips(); }), testing::HasSubstr("Animations/spin.yaml:2:"));
}

TEST_F(AssetContent, TheRunnersAnimatorWiresTheCharactersParametersToTheBuiltClips) {
  engine::Paths::SetContentDirectory(ORVANE_SOURCE_DIR "/content");
  engine::Paths::SetGeneratedContentDirectory(ORVANE_BINARY_DIR "/generated-content");
  Orvane::ContentStore::Reset();
  const engine::AnimatorController& runner = AnimatorControllersManager::GetControllerByName("runner");
  using Type = engine::AnimatorParameter::Type;
  // Each parameter is checked for its type as well as its name, because a Bool declared as a Float
  // would still be found by name.
  for (const auto& [name, type] : {std::pair{"SpeedFactor", Type::Float}, std::pair{"FlyFactor", Type::Float}, std::pair{"IsGrounded", Type::Bool},
                                   std::pair{"LevelStarted", Type::Bool}, std::pair{"LevelSucceeded", Type::Bool}}) {
    const int i = runner.ParameterIndex(name);
    // Has to stop the test: a negative index cast to size_t would become a huge number and read
    // far outside the list.
    ASSERT_GE(i, 0) << name;
    EXPECT_EQ(runner.parameters[static_cast<std::size_t>(i)].type, type) << name;
  }
  // The default state is kept as an index into the states, so its name is read through the list.
  EXPECT_EQ(runner.states[static_cast<std::size_t>(runner.defaultState)].name, "Idle");
  EXPECT_EQ(runner.Clips().size(), 8u) << "every clip of the runner is used";
  const auto* resolver = Orvane::Templates::Assets().Get(typeid(engine::AnimatorController*));
  ASSERT_NE(resolver, nullptr);
  EXPECT_EQ(resolver->find("runner"), &runner);
}

// --- Sprites ---------------------------------------------------------------------------------

TEST_F(AssetContent, EveryPictureIsASpriteAndADescriptionBesideItSetsItsValues) {
  // One picture stands alone and the other has a description beside it, so the default values and
  // the set ones are seen side by side.
  WritePng("Sprites/white-square.png", 4, 4);
  WritePng("Sprites/UI/button.png", 64, 32);
  // The rect takes the left 32 by 32 pixels of a picture 64 wide, so the size of the sprite and
  // the size of its texture differ below.
  Write("Sprites/UI/button.yaml", "rect: [0, 0, 32, 32]\npivot: [0, 1]\nborder: [8, 8, 8, 8]\npixelsPerUnit: 50\n");

  const auto sprites = SpritesManager::GetSprites();
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0]->name, "button");  // "Sprites/UI/button" < "Sprites/white-square"
  const engine::Sprite& square = SpritesManager::GetSpritesByName("white-square");
  EXPECT_EQ(square.texture, "Sprites/white-square");
  // Without a description the rect covers the whole picture, here 4 pixels wide.
  EXPECT_EQ(square.rect.width, 4.0f);
  EXPECT_EQ(square.textureSize, engine::Vector2(4, 4));

  const engine::Sprite& button = SpritesManager::GetSpritesByName("button");
  // The texture size stays that of the whole picture, 64 by 32, even though the rect cuts out a
  // part.
  EXPECT_EQ(button.textureSize, engine::Vector2(64, 32));
  EXPECT_EQ(button.rect.width, 32.0f);
  EXPECT_EQ(button.pivot, engine::Vector2(0, 1));
  EXPECT_EQ(button.border, engine::Vector4(8, 8, 8, 8));
  EXPECT_EQ(button.pixelsPerUnit, 50.0f);
  // The texture is the full picture, shared as it is and not cropped: 64 wide, not the rect's 32.
  EXPECT_EQ(SpritesManager::GetTexture(button).width(), 64);
}

TEST_F(AssetContent, ALookUpOfAnUnregisteredSpriteFailsWithTheRegistrysText) {
  WritePng("Sprites/hero.png", 1, 1);
  EXPECT_THROW(SpritesManager::GetSpritesByName("villain"), std::out_of_range);
  EXPECT_EQ(FailureOf([] { SpritesManager::GetSpritesByName("villain"); }),
            "Sprite with name <b>villain</b> did not found");
}

TEST_F(AssetContent, ADuplicateSpriteNameStopsTheLoading) {
  WritePng("Sprites/A/hero.png", 1, 1);
  WritePng("Sprites/B/hero.png", 1, 1);
  EXPECT_EQ(FailureOf([] { SpritesManager::GetSprites(); }),
            "Sprite with name <b>hero</b> already added to the dictionary");
}

// A description that breaks the sprite names its file and the problem.
class BadSprites : public AssetContent, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadSprites, AreRefusedNamingTheFile) {
  // The bad numbers are judged against these 8 by 8 pixels: a rect from 4 with a width of 8 ends
  // at 12, and borders of 6 and 6 add up to 12.
  WritePng("Sprites/hero.png", 8, 8);
  Write("Sprites/hero.yaml", GetParam().text);
  const std::string message = FailureOf([] { SpritesManager::GetSprites(); });
  EXPECT_NE(message.find("Sprites/hero.yaml"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().expected), std::string::npos) << message;
}

// The first three rows ask for the sprite's name in the message and leave the wording open; the
// misspelt key must be quoted.
INSTANTIATE_TEST_SUITE_P(Descriptions, BadSprites,
                         ::testing::Values(BadMaterial{"RectOutsideThePicture", "rect: [4, 4, 8, 8]\n", "hero"},
                                           BadMaterial{"ZeroPixelsPerUnit", "pixelsPerUnit: 0\n", "hero"},
                                           BadMaterial{"OverlappingBorders", "border: [6, 0, 6, 0]\n", "hero"},
                                           BadMaterial{"UnknownKey", "pivvot: [0, 0]\n", "pivvot"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AssetContent, ASpriteDescriptionWithoutItsPictureIsRefused) {
  // A description adds values to a picture and cannot make a sprite by itself, so a lone one stops
  // the loading instead of being skipped.
  Write("Sprites/ghost.yaml", "pivot: [0, 0]\n");
  const std::string message = FailureOf([] { SpritesManager::GetSprites(); });
  EXPECT_NE(message.find("Sprites/ghost.yaml"), std::string::npos) << message;
  EXPECT_NE(message.find("needs the picture"), std::string::npos) << message;
}

TEST_F(AssetContent, GeneratedSpritesJoinAfterTheContents) {
  // The folder lies inside root, so TearDown removes it as well. It is not under root's own
  // "Sprites", which keeps the two sources apart.
  const std::filesystem::path generated = root / "generated";
  WritePng("Sprites/hero.png", 1, 1);
  engine::Bitmap image;
  image.width = image.height = 2;
  // 2 x 2 pixels of 4 bytes each make 16.
  image.rgba.assign(16, 0);
  image.WritePng(generated / "Sprites/spark.png");
  engine::Paths::SetGeneratedContentDirectory(generated);
  // SetUp reset the store while the generated path was still empty, so it is reset again now that
  // the path is set.
  Orvane::ContentStore::Reset();
  const auto sprites = SpritesManager::GetSprites();
  ASSERT_EQ(sprites.size(), 2u);
  // Generated sprites follow the contents' own, so "spark" comes second.
  EXPECT_EQ(sprites[1]->name, "spark");
  EXPECT_EQ(SpritesManager::GetTexture(*sprites[1]).width(), 2);
}

// --- Look-ups for templates ------------------------------------------------------------------

TEST_F(AssetContent, TheTemplateLookUpsFindEachKindByNameAndLoadItsRegistryOnFirstUse) {
  Write("Materials/Gold.yaml", "shader: Test\n");
  Write("Models/Cube.yaml", "primitive: cube\n");
  WritePng("Sprites/hero.png", 1, 1);
  const engine::AssetResolvers& assets = Orvane::Templates::Assets();
  // Fetching the table of resolvers must not load a registry by itself; the loading waits for the
  // first look-up.
  EXPECT_FALSE(MaterialsManager::IsInitialized());

  const auto* material = assets.Get(typeid(engine::Material*));
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->kind, "material");
  EXPECT_EQ(material->find("Gold"), &MaterialsManager::GetMaterialByName("Gold"));
  // A resolver gives null for an unknown name, as Find does, so the caller can report the problem
  // in its own words.
  EXPECT_EQ(material->find("Glod"), nullptr);
  EXPECT_EQ(assets.Get(typeid(engine::Mesh*))->find("Cube"), &MeshesManager::GetMeshesByName("Cube"));
  EXPECT_EQ(assets.Get(typeid(engine::Sprite*))->find("hero"), &SpritesManager::GetSpritesByName("hero"));
}

}  // namespace
