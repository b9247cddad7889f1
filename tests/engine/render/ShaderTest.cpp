// Shader sources: declarations in pragma lines, includes, and the content shader library.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Shader.h"

namespace engine {
namespace {

TEST(Shader, PragmasDeclarePropertiesKeywordsAndInstancing) {
  auto s = Shader::FromSource("S",
                              "#pragma orvane property _BaseColor color 1 0 0 1\n"
                              "#pragma orvane property _FillColor color\n"
                              "#pragma orvane instanced _BaseColor _FillColor\n"
                              "#pragma orvane keywords A B\n"
                              "#pragma orvane blend transparent\n"
                              "void main() {}\n",
                              "#pragma orvane property _BaseMap texture black\n"
                              "#pragma orvane property _BaseColor color 1 0 0 1\n"
                              "#pragma orvane keywords B C\n"
                              "void main() {}\n");
  // Four property lines give three properties, since _BaseColor is declared the same way in both
  // stages and counts once. Vertex declarations come first, which puts _BaseMap last.
  ASSERT_EQ(s->properties().size(), 3u);
  EXPECT_EQ(s->properties()[0].defaultValue, Vector4(1, 0, 0, 1));
  EXPECT_EQ(s->properties()[1].defaultValue, Vector4(1, 1, 1, 1));  // colours default to white
  EXPECT_EQ(s->properties()[2].defaultTexture, DefaultTexture::Black);
  // These are indices into the property list, in the order of the instanced line. The position in
  // this list is the property's instance slot.
  EXPECT_EQ(s->instancedProperties(), (std::vector<int>{0, 1}));
  EXPECT_EQ(s->properties()[1].instanceSlot, 1);
  EXPECT_EQ(s->keywords().size(), 3u);
  // A B in one stage and B C in the other merge to A, B, C, so C is the third keyword with bit 1
  // << 2 = 4. A name that is not declared gives 0.
  EXPECT_EQ(s->KeywordBit(ShaderProperty::ToId("C")), 4u);
  EXPECT_EQ(s->KeywordBit(ShaderProperty::ToId("D")), 0u);
  EXPECT_EQ(s->blendMode(), BlendMode::Transparent);
  // No line in the source sets the queue: it follows from the transparent blend.
  EXPECT_EQ(s->renderQueue(), RenderQueue::kTransparent);
  // Pragma lines leave empty lines behind, so compiler messages keep their line numbers.
  EXPECT_EQ(s->vertexSource(), "\n\n\n\n\nvoid main() {}\n");
}

TEST(Shader, BadDeclarationsNameTheFileAndLine) {
  struct Bad {
    const char* vertex;
    const char* message;
  };
  for (const Bad& bad : {
           Bad{"\n#pragma orvane property _X colour", "S.vert:2: unknown property type \"colour\""},
           Bad{"#pragma orvane property _X color 1 2", "S.vert:1: a color property has four default values"},
           Bad{"#pragma orvane property _X float big", "S.vert:1: \"big\" is not a number"},
           Bad{"#pragma orvane instanced _Y", "S.vert:1: instanced property _Y is not declared before"},
           Bad{"#pragma orvane property _T texture\n#pragma orvane instanced _T", "S.vert:2: a texture cannot be instanced"},
           Bad{"#pragma orvane blend glass", "S.vert:1: unknown blend \"glass\""},
           Bad{"#pragma orvane shadows on", "S.vert:1: unknown directive \"shadows\""},
           Bad{"#version 330 core", "S.vert:1: shaders carry no #version line"},
           Bad{"#include \"Common.glsl\"", "S.vert:1: #include \"Common.glsl\" has no folder to look in"},
           Bad{"#pragma orvane property _X float 1\n#pragma orvane property _X float 2", "declared twice, differently"},
       }) {
    try {
      Shader::FromSource("S", bad.vertex, "void main() {}");
      ADD_FAILURE() << "accepted: " << bad.vertex;
    } catch (const std::runtime_error& e) {
      // Searches for a part of the message because the last entry lists no file or line, and more
      // text may stand around the others.
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
  }
}

TEST(Shader, IncludesComeFromTheSameFolderOnly) {
  const auto folder = std::filesystem::temp_directory_path() / ("orvane-shader-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Part.glsl") << "#pragma orvane property _Shared float 2\nfloat shared() { return 1.0; }\n";
  std::ofstream(folder / "T.vert") << "#include \"Part.glsl\"\nvoid main() {}\n";
  std::ofstream(folder / "T.frag") << "void main() {}\n";
  // Loads T.vert and T.frag as one shader from the base name T.
  const auto s = Shader::Load(folder, "T");
  EXPECT_NE(s->vertexSource().find("float shared()"), std::string::npos);
  EXPECT_EQ(s->FindProperty(ShaderProperty::ToId("_Shared")), 0);
  EXPECT_THROW(Shader::FromSource("U", "#include \"../T.vert\"", "", folder), std::runtime_error);
  EXPECT_THROW(Shader::Load(folder, "Missing"), std::runtime_error);
  std::filesystem::remove_all(folder);
}

TEST(ShaderLibrary, LoadsEveryContentShaderByName) {
  ShaderLibrary library(std::filesystem::path(ORVANE_SOURCE_DIR) / "content/Shaders");
  for (const char* name : {"Lit", "Unlit", "UI", "Particles", "Jelly", "Water", "Sky"}) {
    EXPECT_NE(library.Find(name), nullptr) << name;
  }
  // What the game writes must exist where it writes it.
  const Shader& jelly = library.Get("Jelly");
  for (const char* p : {"_BaseColor", "_BaseMap", "_EdgeColor", "_FillColor", "FillTreshhold", "_Whiteness"}) {
    // Index 0 is a valid result, so the test is for not negative rather than for not zero.
    EXPECT_GE(jelly.FindProperty(ShaderProperty::ToId(p)), 0) << p;
  }
  EXPECT_GE(library.Get("Water").FindProperty(ShaderProperty::ToId("_blodColor")), 0);
  EXPECT_GE(library.Get("Sky").FindProperty(ShaderProperty::ToId("_FogPower")), 0);
  for (const char* k : {"ORVANE_LINEAR_FOG_GLOBAL", "FOG_LINEAR", "FOG_EXP", "FOG_EXP2", "SKINNED"}) {
    // Here zero does mean missing, since a declared keyword has a bit of its own.
    EXPECT_NE(library.Get("Lit").KeywordBit(ShaderProperty::ToId(k)), 0u) << k;
  }
  // Get throws for an unknown name, unlike Find, whose result is compared with null above.
  EXPECT_THROW(library.Get("Glass"), std::out_of_range);
  // A second shader under a name already loaded is refused, so it cannot quietly replace the
  // first.
  EXPECT_THROW(library.Add(Shader::FromSource("Lit", "", "")), std::invalid_argument);
}

}  // namespace
}  // namespace engine
