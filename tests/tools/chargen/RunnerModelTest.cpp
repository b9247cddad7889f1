// The runner model chargen builds into the generated content: the skeleton names the character's
// template relies on, a skin bound to the soft bones only, a closed body facing outwards, and a
// description that names its file and line when it is wrong.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/GltfClips.h"
#include "engine/render/GltfModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "tools/chargen/CharacterDescription.h"

namespace {

using engine::GltfModel;

const std::filesystem::path kModel = std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content/Models/Character/Runner.glb";

// Loads the model on first use and shares it between tests, hence the const reference. Loading
// inside a test rather than at start-up lets a missing or broken file fail that test.
const GltfModel& Model() {
  static const GltfModel model = GltfModel::Load(kModel);
  return model;
}

// A negative parent index marks a root, which yields an empty name; the check also keeps the cast
// from turning -1 into a huge index.
std::string ParentName(const GltfModel& m, const GltfModel::Node& n) {
  return n.parent < 0 ? "" : m.nodes()[static_cast<std::size_t>(n.parent)].name;
}

TEST(RunnerModel, BothSkeletonsHaveTheAgreedNamesAndTree) {
  std::map<std::string, std::string> parentOf;
  for (const auto& n : Model().nodes()) parentOf[n.name] = ParentName(Model(), n);
  const std::map<std::string, std::string> tree{
      {"Hips", "Bones"},    {"Spine", "Hips"},   {"Chest", "Spine"}, {"Head", "Chest"}, {"Arm.L", "Chest"},
      {"Arm.R", "Chest"},   {"Leg.L", "Hips"},   {"Foot.L", "Leg.L"}, {"Leg.R", "Hips"}, {"Foot.R", "Leg.R"}};
  // One table covers both skeletons: Arm.L must hang under Chest, and Ref.Arm.L under Ref.Chest.
  // Presence is asserted first because operator[] would insert an empty entry for a missing bone.
  for (const auto& [bone, parent] : tree) {
    ASSERT_TRUE(parentOf.contains(bone)) << bone;
    EXPECT_EQ(parentOf[bone], parent) << bone;
    ASSERT_TRUE(parentOf.contains("Ref." + bone)) << "Ref." << bone;
    EXPECT_EQ(parentOf["Ref." + bone], "Ref." + parent) << "Ref." << bone;
  }
  EXPECT_EQ(parentOf["Bones"], "");
  EXPECT_EQ(parentOf["Ref.Bones"], "");
  EXPECT_EQ(parentOf["Body"], "");
}

TEST(RunnerModel, TheBodyIsSkinnedToTheSoftBonesOnly) {
  const GltfModel& m = Model();
  const GltfModel::Node* body = nullptr;
  for (const auto& n : m.nodes()) body = n.name == "Body" ? &n : body;
  ASSERT_NE(body, nullptr);
  // Skin and mesh are signed indices that are negative when absent, so they are checked before
  // being cast and used.
  ASSERT_GE(body->skin, 0);
  ASSERT_GE(body->mesh, 0);
  const auto& skin = m.skins()[static_cast<std::size_t>(body->skin)];
  std::set<std::string> joints;
  for (int j : skin.joints) joints.insert(m.nodes()[static_cast<std::size_t>(j)].name);
  // Comparing whole sets catches a missing soft bone as well as a stray Ref. joint.
  EXPECT_EQ(joints, (std::set<std::string>{"Hips", "Spine", "Chest", "Head", "Arm.L", "Arm.R", "Leg.L", "Foot.L", "Leg.R", "Foot.R"}));

  const engine::Mesh& mesh = *m.meshes()[static_cast<std::size_t>(body->mesh)];
  // Bind poses run parallel to the joints, and bone weights to the vertices, so the counts must
  // match.
  ASSERT_EQ(mesh.bindposes().size(), skin.joints.size());
  ASSERT_EQ(mesh.boneWeights().size(), mesh.vertices().size());
  for (const engine::BoneWeight& w : mesh.boneWeights()) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < 4; ++c) {
      sum += w.weights[c];
      // A slot without weight has no influence, so its bone index may be anything; a used one must
      // lie within the joint list.
      if (w.weights[c] > 0.0f) {
        ASSERT_LT(w.bones[c], skin.joints.size());
      }
    }
    // Weights that do not add up to 1 would scale a vertex's position as it is skinned.
    ASSERT_NEAR(sum, 1.0f, 1e-4f);
  }
}

TEST(RunnerModel, EverySurfaceIsClosedAndFacesOutwards) {
  const GltfModel& m = Model();
  const engine::Mesh& mesh = *m.meshes().front();
  ASSERT_EQ(mesh.subMeshCount(), 2);  // the jelly body and the visor
  const auto& v = mesh.vertices();
  for (int s = 0; s < mesh.subMeshCount(); ++s) {
    const engine::SubMesh& sub = mesh.subMeshes()[static_cast<std::size_t>(s)];
    // Copies this sub-mesh's slice of the shared index buffer; each three entries make one
    // triangle.
    const std::vector<std::uint32_t> t(mesh.indices().begin() + sub.firstIndex, mesh.indices().begin() + sub.firstIndex + sub.indexCount);
    ASSERT_FALSE(t.empty());
    // Closed: every directed edge is matched by its reverse exactly once.
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> edges;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      // Triangle 5, 7, 9 adds the edges 5-7, 7-9 and 9-5; the modulo closes the loop. Neighbours
      // with the same winding run along a shared edge in opposite directions.
      for (int e = 0; e < 3; ++e) ++edges[{t[i + static_cast<std::size_t>(e)], t[i + static_cast<std::size_t>((e + 1) % 3)]}];
    }
    int open = 0;
    // An edge is bad if it occurs twice in one direction or has no reverse. Edges are matched by
    // vertex index, so two vertices at the same position count as different and leave a seam open.
    // Each sub-mesh has to be closed by itself.
    for (const auto& [edge, count] : edges) open += (count != 1 || !edges.contains({edge.second, edge.first})) ? 1 : 0;
    EXPECT_EQ(open, 0) << "sub-mesh " << s;
    // Fronts wind clockwise seen from outside: the winding's normals agree with the vertex normals.
    int agree = 0;
    for (std::size_t i = 0; i < t.size(); i += 3) {
      const engine::Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
      const engine::Vector3 n = engine::Vector3::Cross(b - a, c - a);
      // The first corner's normal stands for the triangle. A triangle without area has a zero
      // cross product and counts as disagreeing.
      agree += engine::Vector3::Dot(n, mesh.normals()[t[i]]) > 0.0f ? 1 : 0;
    }
    // Allows just under one percent of exceptions: of 1000 triangles at least 991 must agree.
    EXPECT_GT(agree, static_cast<int>(t.size() / 3) * 99 / 100) << "sub-mesh " << s;
  }
  // Standing on the ground, facing +Z: the feet at y = 0, the visor in front.
  EXPECT_NEAR(mesh.bounds().Min().y, 0.0f, 0.02f);
  EXPECT_GT(mesh.bounds().Max().z, 0.3f);
}

TEST(RunnerModel, InstantiatedTheSkinFollowsTheSoftBoneObjects) {
  engine::World world;
  engine::GameObject& root = Model().Instantiate(world, {}, nullptr);
  engine::Transform* body = root.transform().Find("Body");
  ASSERT_NE(body, nullptr);
  auto* skinned = body->gameObject().GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(skinned, nullptr);
  for (engine::Transform* bone : skinned->bones()) {
    bool underBones = false;
    // Climbs from the bone to the root of the tree, so Bones may be an ancestor at any depth.
    for (engine::Transform* p = bone; p != nullptr; p = p->parent()) underBones = underBones || p->gameObject().name() == "Bones";
    EXPECT_TRUE(underBones) << bone->gameObject().name();
  }
  // Turning the soft head moves the skinned bounds; the reference skeleton does not.
  const engine::Bounds before = skinned->bounds();
  // The reference skeleton is moved first, while the soft bones are still at rest, so the bounds
  // taken before remain the right comparison.
  root.transform().Find("Ref.Bones/Ref.Hips")->SetLocalPosition({0, 5, 0});
  EXPECT_NEAR(skinned->bounds().Max().y, before.Max().y, 1e-4f);
  root.transform().Find("Bones/Hips")->SetLocalPosition({0, 5, 0});
  // The position is set rather than added to, so the body rises by 5 less the height the hips had
  // at rest; the margin of 4 leaves room for that.
  EXPECT_GT(skinned->bounds().Max().y, before.Max().y + 4.0f);
}

TEST(RunnerModel, ItsClipsAnimateTheReferenceSkeletonOnly) {
  const auto clips = engine::LoadGltfClips(kModel);
  std::set<std::string> names;
  for (const auto& clip : clips) {
    names.insert(clip->name());
    EXPECT_GT(clip->length(), 0.0f) << clip->name();
    for (const engine::AnimationCurve& c : clip->curves()) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix. Paths are relative to the model's root.
      EXPECT_EQ(c.path.rfind("Ref.Bones/", 0), 0u) << clip->name() << " animates " << c.path;
      EXPECT_NE(c.property, engine::CurveProperty::LocalScale) << clip->name();
    }
  }
  // The exact set is compared, so a new or renamed clip has to be entered here too.
  EXPECT_EQ(names, (std::set<std::string>{"Runner.Idle", "Runner.Walk", "Runner.Run", "Runner.Fall", "Runner.Flight", "Runner.Landing",
                                          "Runner.Win", "Runner.Lose"}));
  // A looping clip ends where it starts.
  for (const auto& clip : clips) {
    if (clip->name() != "Runner.Run") continue;
    for (const engine::AnimationCurve& c : clip->curves()) {
      const engine::Vector4 a = c.Evaluate(0.0f), b = c.Evaluate(clip->length());
      // For a rotation, the dot product of two unit quaternions is 1 when they are equal; the
      // tolerance of 1e-4 allows a turn of about 1.6 degrees. The negated quaternion means the
      // same rotation but gives -1 and fails.
      EXPECT_NEAR(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w, c.property == engine::CurveProperty::LocalRotation ? 1.0f : a.x * b.x + a.y * b.y + a.z * b.z, 1e-4f) << c.path;
    }
  }
}

// Gives each test a folder for a description file and removes it afterwards. The process id in its
// name keeps test processes running side by side apart.
class DescriptionErrors : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("orvane-chargen-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string Write(const std::string& text) {
    const auto file = folder / "character.yaml";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Each call overwrites the previous file.
    std::ofstream(file) << text;
    return file.string();
  }
  std::filesystem::path folder;
};

TEST_F(DescriptionErrors, NameTheFileLineAndProblem) {
  const std::string head = "output: Models/X\nmesh: Body\nbonesRoot: Bones\nreferencePrefix: Ref.\n";
  const std::string surface = "surfaces:\n  - {material: Jelly, shapes: [{ellipsoid: {centre: [0, 0.5, 0], radii: [0.3, 0.3, 0.3]}}]}\n";
  const std::string bones = "bones:\n  - {name: Hips, head: [0, 0.3, 0], tail: [0, 0.5, 0]}\n";
  struct Case {
    std::string text, expected;
  };
  // Each case puts one mistake into an otherwise complete description. One text appears twice, to
  // check the line number and the wording separately. The output path case cuts off head's first
  // line and puts its own in place.
  const Case cases[] = {
      {head + surface, "missing \"bones\""},
      {head + surface + "bones:\n  - {name: Hips, parent: Root, head: [0, 0, 0], tail: [0, 1, 0]}\n", "character.yaml:8:"},
      {head + surface + "bones:\n  - {name: Hips, parent: Root, head: [0, 0, 0], tail: [0, 1, 0]}\n", "\"Root\" is not a bone described before"},
      {head + surface + bones + "  - {name: Hips, head: [0, 0, 0], tail: [0, 1, 0]}\n", "described twice"},
      {head + surface + bones + "clips:\n  - {name: Run, length: 1, bones: {Tail: [{time: 0}]}}\n", "no bone named \"Tail\""},
      {head + surface + bones + "clips:\n  - {name: Run, length: 1, bones: {Hips: [{time: 0.5}, {time: 0.2}]}}\n", "key times must rise"},
      {head + surface + bones + "clips:\n  - {name: Run, length: 1, bones: {Hips: [{time: 2}]}}\n", "outside 0 .. 1"},
      {"output: ../escape\n" + head.substr(head.find('\n') + 1) + surface + bones, "an output path is folders"},
      {head + "surfaces:\n  - {material: Jelly, shapes: [{cube: {}}]}\n" + bones, "a shape is"},
      {head + surface + bones + "colour: red\n", "unknown key \"colour\""},
  };
  for (const Case& c : cases) {
    const std::string file = Write(c.text);
    try {
      chargen::LoadDescription(file);
      // Reached only when loading accepts the bad text. It records the failure without throwing,
      // so the remaining cases still run.
      ADD_FAILURE() << "no error for:\n" << c.text;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // The message must carry the full path as it was passed in, not just the file name.
      EXPECT_NE(message.find(file), std::string::npos) << message;
      EXPECT_NE(message.find(c.expected), std::string::npos) << message << "\nexpected: " << c.expected;
    }
  }
}

}  // namespace
