// glTF import: a two-bone skinned quad written by the test, mirrored into the left-handed
// world, then instantiated with its skeleton.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// Writes a small skinned glTF model as text with its binary data embedded as base64, loads it from
// disk or memory, and checks what the importer makes of it. The byte layout in SkinnedQuad and the
// offsets in its JSON have to agree. The disk tests write into a per-process folder that exists
// for one test at a time; the memory test swaps pieces of the same text and expects each damaged
// copy to be refused. Many expected values come from mirroring z, which flips normals, turns and
// winding between the file and the engine's world.
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes form one 24-bit number, cut into four 6-bit digits; missing bytes count as zero
    // and the digits they leave unused become '='. The single byte 1 gives 0x010000, digits 0 and
    // 16, hence "AQ==".
    const std::uint32_t n = static_cast<std::uint32_t>(bytes[i]) << 16 |
                            (i + 1 < bytes.size() ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += digits[n >> 18 & 63];
    out += digits[n >> 12 & 63];
    out += i + 1 < bytes.size() ? digits[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? digits[n & 63] : '=';
  }
  return out;
}

// Appends the raw bytes of each value in the machine's own order; glTF buffers are little-endian,
// so the machine has to be too. Callers name T because a list mixing 0 and -0.5f would not deduce
// to one type.
template <class T>
void Put(std::vector<std::uint8_t>& out, std::initializer_list<T> values) {
  for (T v : values) {
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
  }
}

// A 1 x 2 m quad standing on the origin and facing +Z (the file's right-handed view), its
// lower edge on joint "Root" and its upper edge on joint "Tip" 1 m up.
std::string SkinnedQuad() {
  std::vector<std::uint8_t> b;
  Put<float>(b, {-0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 2, 0, -0.5f, 2, 0});  // positions, 0
  Put<float>(b, {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});                // normals, 48
  Put<std::uint8_t>(b, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});  // joints, 96
  Put<float>(b, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});    // weights, 112
  Put<std::uint16_t>(b, {0, 1, 2, 0, 2, 3});                          // indices, 176
  // Matrices are stored column by column, so the translation stands in the last four numbers: the
  // second matrix moves y by -1 and undoes Tip's height of 1 m.
  Put<float>(b, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,      // inverse binds, 188
                 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});
  // The buffer views cover the arrays end to end: 48 + 48 + 16 + 64 + 12 + 128 = 316 bytes, the
  // buffer's byteLength. The GltfMemory test finds parts of this text by exact spelling, so a
  // change of wording or spacing has to be made there too.
  return R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0, 1]}],
  "nodes": [
    {"name": "Body", "mesh": 0, "skin": 0, "translation": [0, 0, 2]},
    {"name": "Root", "children": [2]},
    {"name": "Tip", "translation": [0, 1, 0], "rotation": [0, 0.7071068, 0, 0.7071068]}
  ],
  "skins": [{"joints": [1, 2], "inverseBindMatrices": 5, "skeleton": 1}],
  "materials": [{"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 0.5]}, "alphaMode": "BLEND"}],
  "meshes": [{"name": "Quad", "primitives": [{"attributes": {"POSITION": 0, "NORMAL": 1, "JOINTS_0": 2, "WEIGHTS_0": 3},
                                             "indices": 4, "material": 0}]}],
  "buffers": [{"byteLength": 316, "uri": "data:application/octet-stream;base64,)" +
         Base64(b) + R"("}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 48},
    {"buffer": 0, "byteOffset": 48, "byteLength": 48},
    {"buffer": 0, "byteOffset": 96, "byteLength": 16},
    {"buffer": 0, "byteOffset": 112, "byteLength": 64},
    {"buffer": 0, "byteOffset": 176, "byteLength": 12},
    {"buffer": 0, "byteOffset": 188, "byteLength": 128}
  ],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-0.5, 0, 0], "max": [0.5, 2, 0]},
    {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"},
    {"bufferView": 2, "componentType": 5121, "count": 4, "type": "VEC4"},
    {"bufferView": 3, "componentType": 5126, "count": 4, "type": "VEC4"},
    {"bufferView": 4, "componentType": 5123, "count": 6, "type": "SCALAR"},
    {"bufferView": 5, "componentType": 5126, "count": 2, "type": "MAT4"}
  ]
})";
}

class GltfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("orvane-gltf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the path is handed on.
    std::ofstream(folder / name) << text;
    return folder / name;
  }
  std::filesystem::path folder;
};

TEST_F(GltfTest, ASkinnedModelIsMirroredIntoTheLeftHandedWorld) {
  const GltfModel model = GltfModel::Load(Write("hero.gltf", SkinnedQuad()));
  ASSERT_EQ(model.meshes().size(), 1u);
  const Mesh& mesh = *model.meshes()[0];
  EXPECT_EQ(mesh.name(), "Quad");
  EXPECT_EQ(mesh.vertexCount(), 4);
  EXPECT_EQ(mesh.normals()[0], Vector3(0, 0, -1));  // facing +Z in the file: towards -Z here
  // The front stays the front: clockwise around the mirrored normal.
  const auto& v = mesh.vertices();
  const auto& i = mesh.indices();
  // The vertices lie in z = 0 and stay put when mirrored, but the normal flips. The file's order
  // 0, 1, 2 gives a cross product of (0, 0, 2), which against (0, 0, -1) would be -2; only
  // reversed winding gives a positive result.
  EXPECT_GT(Vector3::Dot(Vector3::Cross(v[i[1]] - v[i[0]], v[i[2]] - v[i[0]]), mesh.normals()[0]), 0.0f);
  ASSERT_EQ(mesh.bindposes().size(), 2u);
  EXPECT_FLOAT_EQ(mesh.bindposes()[1].GetPosition().y, -1.0f);
  EXPECT_EQ(mesh.boneWeights()[2].bones[0], 1);

  ASSERT_EQ(model.nodes().size(), 3u);
  EXPECT_EQ(model.nodes()[0].position, Vector3(0, 0, -2));
  EXPECT_EQ(model.nodes()[2].parent, 1);
  // A quarter turn about +Y in the file turns the other way round in the mirrored world.
  const Vector3 turned = model.nodes()[2].rotation * Vector3::Forward();
  // Forward here is -Z in the file; a quarter turn about +Y takes that to -X, and mirroring z
  // leaves x as it is.
  EXPECT_NEAR(turned.x, -1.0f, 1e-5f);
  ASSERT_EQ(model.materials().size(), 1u);
  EXPECT_TRUE(model.materials()[0].transparent);
  EXPECT_EQ(model.materials()[0].baseColor, Color(1, 0, 0, 0.5f));
}

TEST_F(GltfTest, InstantiatingBindsTheSkinToTheJointObjects) {
  const GltfModel model = GltfModel::Load(Write("hero.gltf", SkinnedQuad()));
  const auto shader = Shader::FromSource("Lit", "#pragma orvane property _BaseColor color\n", "");
  const auto materials = model.CreateMaterials(*shader);
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->blendMode(), BlendMode::Transparent);
  World world;
  GameObject& root = model.Instantiate(world, {materials[0].get()}, nullptr);
  EXPECT_EQ(root.name(), "hero");
  Transform* body = root.transform().Find("Body");
  Transform* tip = root.transform().Find("Root/Tip");
  ASSERT_NE(body, nullptr);
  ASSERT_NE(tip, nullptr);
  auto* skin = body->gameObject().GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->bones().size(), 2u);
  // Bones keep the order of the skin's joint list, because the vertices' joint indices point into
  // it.
  EXPECT_EQ(skin->bones()[1], tip);
  EXPECT_EQ(skin->sharedMaterial(), materials[0].get());
  const float top = skin->bounds().Max().y;
  // The bind matrix takes an upper vertex from height 2 to 1 in Tip's space, and Tip's own height
  // of 1 brings it back to 2; its turn about Y leaves heights alone. With Tip at 2 the same sum
  // gives 3.
  EXPECT_NEAR(top, 2.0f, 0.6f);
  tip->SetLocalPosition({0, 2, 0});  // the tip joint rises by a metre: the skin follows
  EXPECT_NEAR(skin->bounds().Max().y, top + 1.0f, 1e-3f);
}

TEST_F(GltfTest, UnreadableFilesAreNamedInTheError) {
  struct Bad {
    const char* name;
    std::string text;
    const char* message;
  };
  // The first text is not JSON at all; the second parses, but mode 1 makes its primitive a set of
  // lines.
  for (const Bad& bad : {Bad{"broken.gltf", "{ not json", "broken.gltf"},
                         Bad{"lines.gltf", R"({"asset": {"version": "2.0"}, "meshes": [{"primitives": [{"attributes": {}, "mode": 1}]}]})",
                             "not a triangle list"}}) {
    try {
      GltfModel::Load(Write(bad.name, bad.text));
      ADD_FAILURE() << "accepted " << bad.name;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(bad.message), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(GltfModel::Load(folder / "missing.gltf"), std::runtime_error);
}


// Models whose indices or ranges point outside what they hold are refused, not read past: each
// of these once read beyond a buffer. A model read from memory may not name outside files.
TEST(GltfMemory, OutOfRangeReferencesAreRefused) {
  const std::string good = SkinnedQuad();
  const std::vector<std::uint8_t> goodBytes(good.begin(), good.end());
  // The unchanged model has to load, otherwise the refusals below would prove nothing about the
  // damage.
  ASSERT_NO_THROW(GltfModel::LoadFromMemory(goodBytes, "hero.gltf"));
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    const std::size_t at = text.find(from);
    // Without this stop, a pattern that no longer matches would leave the good model in place of a
    // damaged one. Only the first match is replaced.
    if (at == std::string::npos) throw std::logic_error("no " + from);
    return text.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  // In the count case, 2^63 - 1 indices of 2 bytes make 2^64 - 2 bytes; adding the offset 176 in
  // 64 bits wraps to 174, which would pass a plain comparison with 316. In the outside-file case
  // the added "x" key takes over the base64 text, so the JSON still parses and only the uri
  // differs in meaning.
  const std::vector<Case> cases = {
      {"accessor names a missing buffer view", replaced(R"({"bufferView": 4,)", R"({"bufferView": 40,)"), "bufferView"},
      {"buffer view names a missing buffer", replaced(R"({"buffer": 0, "byteOffset": 176)", R"({"buffer": 3, "byteOffset": 176)"),
       "missing buffer"},
      {"count so large the size wraps", replaced(R"("count": 6, "type": "SCALAR")", R"("count": 9223372036854775807, "type": "SCALAR")"),
       "hero.gltf"},
      {"byte offset past the buffer", replaced(R"("byteOffset": 176, "byteLength": 12)", R"("byteOffset": 4000000000, "byteLength": 12)"),
       "hero.gltf"},
      {"joints with one component", replaced(R"("count": 4, "type": "VEC4"},
    {"bufferView": 3)", R"("count": 4, "type": "SCALAR"},
    {"bufferView": 3)"), "too few components"},
      {"image in a buffer view past its buffer",
       replaced(R"("bufferViews": [)", R"("images": [{"bufferView": 6, "mimeType": "image/png"}], "bufferViews": [{"buffer": 0, "byteOffset": 300, "byteLength": 5000},)"),
       "hero.gltf"},
      {"outside file", replaced(R"("uri": "data:application/octet-stream;base64,)", R"("uri": "../../secret.bin", "x": ")"), "secret.bin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::uint8_t> bytes(c.text.begin(), c.text.end());
    try {
      GltfModel::LoadFromMemory(bytes, "hero.gltf");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      // The message also has to carry the name passed in. Where a case asks for nothing but that
      // name, the reason for the refusal is not compared.
      EXPECT_NE(std::string(e.what()).find("hero.gltf"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace engine
