// Materials, property blocks, shader globals and how a draw resolves its values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Bitmap.h"
#include "engine/render/MaterialDescription.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/ShaderValues.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Checks how values set on a material, a renderer's property block and the shader globals reach a
// draw, using one small shader built from source text. The fixture makes a new shader for each of
// its tests and resets the globals afterwards, because those are static and would carry over into
// the next test. Later tests feed YAML descriptions to the parser and match its error texts, then
// cover the range checks of textures and a PNG written to disk and read back.
std::unique_ptr<Shader> TestShader() {
  // The order of the keywords matters: the variant test expects USE_FOG as bit 1, FOG_LINEAR as 2
  // and SKINNED as 4. _BaseColor is the one instanced property, so it takes slot 0 of the
  // instanced values, while _Gloss counts towards the batch state.
  return Shader::FromSource("Test",
                            "#pragma orvane property _BaseColor color 1 0.5 0.25 1\n"
                            "#pragma orvane instanced _BaseColor\n"
                            "#pragma orvane property _Gloss float 0.3\n"
                            "#pragma orvane property _BaseMap texture white\n"
                            "#pragma orvane keywords USE_FOG FOG_LINEAR SKINNED\n"
                            "void main() {}\n",
                            "void main() {}\n");
}

class MaterialTest : public ::testing::Test {
 protected:
  void TearDown() override { ShaderGlobals::Reset(); }
  // Built before the test body runs and destroyed after it, so the materials a body makes from
  // *shader do not outlive it.
  std::unique_ptr<Shader> shader = TestShader();
};

TEST_F(MaterialTest, ValuesFallBackToTheShaderDefaults) {
  Material m(*shader, "m");
  EXPECT_EQ(m.color(), Color(1, 0.5f, 0.25f, 1));
  EXPECT_FLOAT_EQ(m.GetFloat("_Gloss"), 0.3f);
  // The default "white" names a fallback and is not a texture set on the material, so the getter
  // gives null.
  EXPECT_EQ(m.GetTexture("_BaseMap"), nullptr);
  // Reading a property the shader does not declare gives zeros and does not throw; HasProperty
  // tells the two cases apart.
  EXPECT_EQ(m.GetColor("_Missing"), Color(0, 0, 0, 0));
  EXPECT_TRUE(m.HasProperty("_Gloss"));
  EXPECT_FALSE(m.HasProperty("_Missing"));
  // The overload without a name writes _BaseColor, as the read by name below confirms.
  m.SetColor(Color::Red());
  m.SetFloat("_Gloss", 0.9f);
  EXPECT_EQ(m.GetColor("_BaseColor"), Color::Red());
  EXPECT_FLOAT_EQ(m.GetFloat("_Gloss"), 0.9f);
}

TEST_F(MaterialTest, AnInstanceIsAnIndependentCopy) {
  Material m(*shader, "Body");
  m.SetColor(Color::Green());
  m.EnableKeyword("USE_FOG");
  m.SetBlendMode(BlendMode::Transparent);
  // Copying a material carries over its values, keywords and blend mode and adds " (Instance)" to
  // the name.
  Material copy(m);
  EXPECT_EQ(copy.name(), "Body (Instance)");
  EXPECT_EQ(copy.color(), Color::Green());
  EXPECT_TRUE(copy.IsKeywordEnabled("USE_FOG"));
  EXPECT_EQ(copy.renderQueue(), RenderQueue::kTransparent);
  // Writing to the copy must leave the source green, which would fail if both shared one set of
  // values.
  copy.SetColor(Color::Blue());
  EXPECT_EQ(m.color(), Color::Green());
}

TEST_F(MaterialTest, QueueFollowsTheBlendModeUnlessSet) {
  Material m(*shader);
  EXPECT_EQ(m.renderQueue(), RenderQueue::kGeometry);
  EXPECT_FALSE(m.transparent());
  m.SetBlendMode(BlendMode::Additive);
  EXPECT_TRUE(m.transparent());
  // An explicit queue wins over the one the blend mode implies, even though the material is still
  // additive.
  m.SetRenderQueue(2100);
  EXPECT_EQ(m.renderQueue(), 2100);
  // -1 drops the explicit queue, so the additive blend mode decides again and gives kTransparent.
  m.SetRenderQueue(-1);
  EXPECT_EQ(m.renderQueue(), RenderQueue::kTransparent);
}

TEST_F(MaterialTest, MaterialsThatDifferOnlyInInstancedValuesShareABatch) {
  Material a(*shader), b(*shader);
  a.SetColor(Color::Red());
  b.SetColor(Color::Blue());
  // _BaseColor is instanced and can differ per object within one draw, so red and blue materials
  // must hash alike.
  EXPECT_EQ(a.batchHash(), b.batchHash());
  EXPECT_TRUE(a.SharesBatchStateWith(b));
  // _Gloss is not instanced: one draw can hold one value of it, so a difference has to split the
  // batch.
  b.SetFloat("_Gloss", 0.8f);
  EXPECT_NE(a.batchHash(), b.batchHash());
  EXPECT_FALSE(a.SharesBatchStateWith(b));
  // Giving both the same gloss joins them again; the state is compared by value, not by which
  // material was written to last.
  a.SetFloat("_Gloss", 0.8f);
  EXPECT_TRUE(a.SharesBatchStateWith(b));
  a.EnableKeyword("USE_FOG");
  EXPECT_FALSE(a.SharesBatchStateWith(b));
}

TEST_F(MaterialTest, ADrawTakesTheBlockThenTheMaterialThenTheGlobalsThenTheDefault) {
  Material m(*shader);
  // Resolve takes the property's index within this shader, not the id that ToId makes from the
  // name.
  const int gloss = shader->FindProperty(ShaderProperty::ToId("_Gloss"));
  // Each step adds a source of higher rank and leaves the lower ones set: 0.3 from the shader, 0.4
  // from the globals, 0.5 from the material, 0.6 from the block. A null sheet means the draw has
  // no block.
  EXPECT_FLOAT_EQ(ShaderValues::Resolve(*shader, gloss, m, nullptr).value.x, 0.3f);
  ShaderGlobals::SetFloat("_Gloss", 0.4f);
  EXPECT_FLOAT_EQ(ShaderValues::Resolve(*shader, gloss, m, nullptr).value.x, 0.4f);
  m.SetFloat("_Gloss", 0.5f);
  EXPECT_FLOAT_EQ(ShaderValues::Resolve(*shader, gloss, m, nullptr).value.x, 0.5f);
  MaterialPropertyBlock block;
  block.SetFloat("_Gloss", 0.6f);
  EXPECT_FLOAT_EQ(ShaderValues::Resolve(*shader, gloss, m, &block.sheet()).value.x, 0.6f);

  // Sized for the most instanced properties a shader may have; this shader fills slot 0 with
  // _BaseColor, where the block's blue arrives as (0, 0, 1, 1).
  std::array<Vector4, Shader::kMaxInstancedProperties> instanced{};
  block.SetColor("_BaseColor", Color::Blue());
  ShaderValues::InstancedValues(*shader, m, &block.sheet(), instanced);
  EXPECT_EQ(instanced[0], Vector4(0, 0, 1, 1));
  // The block also holds _Gloss, which cannot travel with the instanced values, so it counts as an
  // uninstanced override.
  EXPECT_TRUE(ShaderValues::OverridesUninstanced(*shader, block.sheet()));
  MaterialPropertyBlock colourOnly;
  colourOnly.SetColor("_BaseColor", Color::Blue());
  EXPECT_FALSE(ShaderValues::OverridesUninstanced(*shader, colourOnly.sheet()));
}

TEST_F(MaterialTest, KeywordsOfTheMaterialTheGlobalsAndTheFrameMakeTheVariant) {
  Material m(*shader);
  FrameLighting lighting;
  EXPECT_EQ(ShaderValues::Variant(*shader, m, lighting, false), 0u);
  m.EnableKeyword("USE_FOG");
  EXPECT_EQ(ShaderValues::Variant(*shader, m, lighting, false), 1u);
  // Switched off on the material first, so that bit 1 in the next check can come from the globals
  // alone.
  m.DisableKeyword("USE_FOG");
  ShaderGlobals::EnableKeyword("USE_FOG");
  lighting.fog = true;
  lighting.fogMode = FogMode::Linear;
  // USE_FOG from the globals gives 1, linear fog in the frame gives 2 and the last argument, true,
  // gives SKINNED as 4: together 7.
  EXPECT_EQ(ShaderValues::Variant(*shader, m, lighting, true), 1u | 2u | 4u);
  ShaderGlobals::DisableKeyword("USE_FOG");
  lighting.fogMode = FogMode::Exponential;  // the shader has no FOG_EXP variant
  EXPECT_EQ(ShaderValues::Variant(*shader, m, lighting, false), 0u);
}

TEST_F(MaterialTest, ShaderGlobalsHoldValuesAndKeywordsUntilReset) {
  // The globals take names that no shader here declares; setting and reading them needs no shader.
  ShaderGlobals::SetFloat("FillTreshhold", 0.25f);
  ShaderGlobals::SetVector("_GlobalLinearFogStart", {30, 0, 0, 0});
  ShaderGlobals::SetColor("_GlobalLinearFogColor", Color::Red());
  ShaderGlobals::EnableKeyword("FOG_SKYBOX_SPHERE");
  // Enabling a keyword twice must still leave one entry, as the size check below expects. That
  // check also needs the globals to be empty when the test starts.
  ShaderGlobals::EnableKeyword("FOG_SKYBOX_SPHERE");
  EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("FillTreshhold"), 0.25f);
  EXPECT_EQ(ShaderGlobals::GetVector("_GlobalLinearFogStart"), Vector4(30, 0, 0, 0));
  EXPECT_EQ(ShaderGlobals::GetColor("_GlobalLinearFogColor"), Color::Red());
  EXPECT_EQ(ShaderGlobals::Keywords().size(), 1u);
  EXPECT_TRUE(ShaderGlobals::IsKeywordEnabled("FOG_SKYBOX_SPHERE"));
  ShaderGlobals::Reset();
  EXPECT_FALSE(ShaderGlobals::IsKeywordEnabled("FOG_SKYBOX_SPHERE"));
  // A global that is not set reads as zero.
  EXPECT_FLOAT_EQ(ShaderGlobals::GetFloat("FillTreshhold"), 0.0f);
}

TEST_F(MaterialTest, RenderersCopyTheirBlocksAndMakeInstancesOnlyWhenAsked) {
  World world;
  Material shared(*shader, "Shared");
  auto& r = world.CreateObject("o").AddComponent<MeshRenderer>();
  r.SetSharedMaterial(&shared);
  EXPECT_FALSE(r.HasPropertyBlock());

  MaterialPropertyBlock block;
  block.SetColor("_BaseColor", Color::Red());
  r.SetPropertyBlock(block);
  block.SetColor("_BaseColor", Color::Blue());  // the renderer keeps its own copy
  MaterialPropertyBlock read;
  // Fills the caller's block from the renderer's stored copy, which is still red although the
  // original block has since turned blue.
  r.GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_BaseColor"), Color::Red());
  EXPECT_EQ(r.sharedMaterial(), &shared);

  MaterialPropertyBlock slot;
  slot.SetFloat("_Gloss", 1.0f);
  // With an index, the block applies to that material slot; without one, to the whole renderer.
  r.SetPropertyBlock(slot, 0);
  EXPECT_FLOAT_EQ(r.Overrides(0)->Find(ShaderProperty::ToId("_Gloss"))->value.x, 1.0f);
  // Other slots keep the renderer-wide block.
  EXPECT_NE(r.Overrides(1)->Find(ShaderProperty::ToId("_BaseColor")), nullptr);
  EXPECT_THROW(r.SetPropertyBlock(slot, -1), std::out_of_range);

  // The first call makes the renderer's own material from the shared one, and later calls return
  // the same pointer. Writing through it therefore leaves the shared material's colour alone.
  Material* own = r.material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &shared);
  EXPECT_EQ(r.material(), own);  // made once
  own->SetColor(Color::Green());
  EXPECT_NE(shared.color(), Color::Green());
}

TEST(MaterialDescription, BuildsTheMaterialAndNamesEveryMistake) {
  ShaderLibrary shaders;
  shaders.Add(TestShader());
  Texture2D wood(1, 1);
  // Returns null for an unknown path, which the parser turns into its "does not exist" error.
  const MaterialDescription::TextureResolver find = [&wood](const std::string& path) {
    return path == "Textures/wood" ? &wood : nullptr;
  };
  // The text gives no name, so the material takes the stem of the path: "Materials/Glass.yaml"
  // becomes "Glass". The explicit queue of 3100 holds although the blend is transparent.
  const auto m = MaterialDescription::Parse("shader: Test\nblend: transparent\nqueue: 3100\ncull: off\n"
                                            "keywords: [USE_FOG]\nproperties:\n  _BaseColor: \"#FF000080\"\n"
                                            "  _Gloss: 0.75\n  _BaseMap: Textures/wood\n",
                                            "Materials/Glass.yaml", shaders, find);
  EXPECT_EQ(m->name(), "Glass");
  EXPECT_EQ(m->blendMode(), BlendMode::Transparent);
  EXPECT_EQ(m->renderQueue(), 3100);
  EXPECT_EQ(m->cullMode(), CullMode::Off);
  EXPECT_TRUE(m->IsKeywordEnabled("USE_FOG"));
  // The last two hex digits are alpha: 0x80 is 128, and 128 / 255 is about 0.502, hence the
  // tolerance.
  EXPECT_NEAR(m->color().a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Gloss"), 0.75f);
  EXPECT_EQ(m->mainTexture(), &wood);
  // The resolver may be left out when no texture is named, and a colour of three numbers gets full
  // alpha.
  EXPECT_EQ(MaterialDescription::Parse("shader: Test\nproperties:\n  _BaseColor: [0, 1, 0]\n", "g.yaml", shaders)->color(),
            Color::Green());

  struct Bad {
    const char* text;
    const char* message;
  };
  // Positions are line:column counted from 1, so in "shader: Glass" the value starts at column 9.
  // The cases mix wrong content with YAML that is broken or cut short; both must surface as
  // std::runtime_error.
  for (const Bad& bad : {
           Bad{"shader: Glass\n", "m.yaml:1:9: shader \"Glass\" does not exist"},
           Bad{"blend: opaque\n", "needs \"shader: <name>\""},
           Bad{"shader: Test\ncolour: red\n", "m.yaml:2:1: unknown key \"colour\""},
           Bad{"shader: Test\nproperties:\n  _Shine: 1\n", "m.yaml:3:3: shader Test has no property _Shine"},
           Bad{"shader: Test\nproperties:\n  _Gloss: [1]\n", "m.yaml:3:11: _Gloss must be a number"},
           Bad{"shader: Test\nproperties:\n  _BaseColor: [1, 2]\n", "_BaseColor must be [r, g, b]"},
           Bad{"shader: Test\nproperties:\n  _BaseMap: Textures/stone\n",
               "texture \"Textures/stone\" for _BaseMap does not exist"},
           Bad{"shader: Test\nblend: glass\n", "m.yaml:2:8: unknown blend \"glass\""},
           Bad{"shader: Test\nqueue: 9000\n", "queue must be between 0 and 5000"},
           Bad{"shader: [Test\n", "m.yaml:2:1: flow sequence without a closing bracket"},
           Bad{"shader: Test\nproperties:\n  _BaseMap: 'Textures/wo",
               "m.yaml:3:14: single-quoted scalar without closing quote"},
           Bad{"shader: Test\nblen", "m.yaml:2:1: invalid value after mapping"},
       }) {
    try {
      MaterialDescription::Parse(bad.text, "m.yaml", shaders, find);
      ADD_FAILURE() << "accepted: " << bad.text;
    } catch (const std::runtime_error& e) {
      // Looks for the message anywhere in the text, so a case may leave out the position.
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
  }
}

TEST(Texture, PixelsAndSizesAreChecked) {
  Texture2D t(2, 2, {10, 20, 30, 255});
  EXPECT_EQ(t.GetPixel(1, 1), (Color32{10, 20, 30, 255}));
  t.SetPixel(0, 1, {1, 2, 3, 4});
  EXPECT_EQ(t.GetPixel(0, 1), (Color32{1, 2, 3, 4}));
  // Coordinates run from 0 to 1 in a 2x2 texture, so x = 2 is the first one outside.
  EXPECT_THROW(t.GetPixel(2, 0), std::out_of_range);
  // Three bytes do not fill even one RGBA pixel, let alone four.
  EXPECT_THROW(t.SetPixels(std::vector<std::uint8_t>(3)), std::invalid_argument);
  EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
  EXPECT_THROW(Texture2D::LoadFromFile("/nonexistent/image.png"), std::runtime_error);
}

TEST(Bitmap, APngWrittenReadsBackWithTheSamePixelsAndOrientation) {
  Bitmap image;
  image.width = 3;
  image.height = 2;
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,      // bottom row
                10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 128};  // top row
  // The process id keeps parallel runs apart. Nothing here creates the folder, so WritePng has to.
  const auto file = std::filesystem::temp_directory_path() / ("orvane-image-" + std::to_string(::getpid())) / "shot.png";
  image.WritePng(file);
  const Texture2D back = Texture2D::LoadFromFile(file);
  ASSERT_EQ(back.width(), 3);
  // Opposite corners show the orientation: with the rows swapped, (0, 0) would read 10, 20, 30.
  // The other corner's alpha of 128 shows that transparency survives too.
  EXPECT_EQ(back.GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(back.GetPixel(2, 1), (Color32{70, 80, 90, 128}));
  std::filesystem::remove_all(file.parent_path());
  Bitmap empty;
  EXPECT_THROW(empty.WritePng(file), std::runtime_error);
}

}  // namespace
}  // namespace engine
