/*
 * Builds a glTF model in memory from the description and the skinned surfaces, then saves it
 * through a temporary file. Every array goes through BufferBuilder into one shared buffer, and the
 * parts refer to each other by index, so the order in which things are added matters. Bones are
 * added twice as nodes: the plain set is what the skin binds to, while the clips drive the
 * prefixed set. Conversion to glTF's handedness happens where values are written, so the maps of
 * bone positions stay in engine space.
 */
#include "tools/chargen/GltfWriter.h"

#include <tiny_gltf.h>

#include <cstring>
#include <map>
#include <stdexcept>
#include <system_error>

#include "engine/core/Quaternion.h"

namespace chargen {
namespace {

using engine::Vector3;

// Flipping z changes the handedness; applying it twice gives the original vector.
Vector3 Mirror(const Vector3& v) { return {v.x, v.y, -v.z}; }
// A mirror in z keeps turns about z and reverses those about x and y. A quarter turn about x,
// (0.707, 0, 0, 0.707), becomes (-0.707, 0, 0, 0.707).
engine::Quaternion Mirror(const engine::Quaternion& q) { return {-q.x, -q.y, q.z, q.w}; }

// Appends raw data to the one buffer as its own view; returns the view's index.
class BufferBuilder {
 public:
  // The views refer to buffer 0, so the model must have no buffers before this and needs just one
  // builder. The model must outlive it.
  explicit BufferBuilder(tinygltf::Model& model) : model_(model) { model_.buffers.emplace_back(); }

  int View(const void* data, std::size_t bytes, int target) {
    // glTF wants data aligned to its component size, at most 4 bytes here. A buffer of 6 bytes
    // would get two zeros and the view would start at 8.
    auto& buffer = model_.buffers[0].data;
    while (buffer.size() % 4 != 0) buffer.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.size();
    view.byteLength = bytes;
    view.target = target;
    const auto* p = static_cast<const unsigned char*>(data);
    buffer.insert(buffer.end(), p, p + bytes);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
  }

  // `count` is in elements, not in floats: ten VEC3 floats take 4 * 3 * 10 = 120 bytes. Data is
  // tightly packed, with one view for each accessor. A target of 0 is for data that is neither
  // vertices nor indices.
  int Accessor(const void* data, std::size_t count, int componentType, int type, int target, bool normalized = false) {
    const std::size_t size = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(componentType)) *
                                                      tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type)));
    tinygltf::Accessor a;
    a.bufferView = View(data, size * count, target);
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    a.normalized = normalized;
    model_.accessors.push_back(a);
    return static_cast<int>(model_.accessors.size() - 1);
  }

  // Valid only until the next Accessor call, which may move the vector's storage; use it at once
  // to set the bounds.
  tinygltf::Accessor& Last() { return model_.accessors.back(); }

 private:
  tinygltf::Model& model_;
};

// Takes the position in engine space. The new node hangs under nothing until the caller adds its
// index to a parent or to the scene.
int Node(tinygltf::Model& model, const std::string& name, const Vector3& localPosition) {
  tinygltf::Node n;
  n.name = name;
  const Vector3 t = Mirror(localPosition);
  // glTF reads a missing translation as zero.
  if (t.SqrMagnitude() > 0.0f) n.translation = {t.x, t.y, t.z};
  model.nodes.push_back(n);
  return static_cast<int>(model.nodes.size() - 1);
}

void AddPrimitive(tinygltf::Model& model, BufferBuilder& buffers, tinygltf::Mesh& mesh, const SkinnedSurface& s, int material) {
  std::vector<float> positions, normals, colors, weights;
  std::vector<std::uint8_t> joints;
  // The bounds start inside out so that the first vertex sets both. They are taken from mirrored
  // positions, because they must describe the data as stored.
  Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (std::size_t v = 0; v < s.mesh.positions.size(); ++v) {
    const Vector3 p = Mirror(s.mesh.positions[v]);
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
    positions.insert(positions.end(), {p.x, p.y, p.z});
    const Vector3 n = Mirror(s.mesh.normals[v]);
    normals.insert(normals.end(), {n.x, n.y, n.z});
    const engine::Color& c = s.mesh.colors[v];
    colors.insert(colors.end(), {c.r, c.g, c.b, c.a});
    // These are indices into the description's bones. The skin lists its joints in that same
    // order, so no remapping is needed.
    joints.insert(joints.end(), s.weights[v].bones.begin(), s.weights[v].bones.end());
    weights.insert(weights.end(), s.weights[v].weights.begin(), s.weights[v].weights.end());
  }
  std::vector<std::uint32_t> indices = s.mesh.triangles;
  // Mirroring turns triangles inside out; swapping two corners, (0, 1, 2) to (0, 2, 1), makes them
  // face outwards again.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);

  const std::size_t count = s.mesh.positions.size();
  tinygltf::Primitive prim;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  prim.material = material;
  prim.attributes["POSITION"] = buffers.Accessor(positions.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  // glTF requires bounds on POSITION.
  buffers.Last().minValues = {lo.x, lo.y, lo.z};
  buffers.Last().maxValues = {hi.x, hi.y, hi.z};
  prim.attributes["NORMAL"] = buffers.Accessor(normals.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["COLOR_0"] = buffers.Accessor(colors.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["JOINTS_0"] = buffers.Accessor(joints.data(), count, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.attributes["WEIGHTS_0"] = buffers.Accessor(weights.data(), count, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4, TINYGLTF_TARGET_ARRAY_BUFFER);
  prim.indices = buffers.Accessor(indices.data(), indices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  mesh.primitives.push_back(prim);
  (void)model;
}

// Both maps are read with at(), which throws for an unknown bone; LoadDescription has already
// rejected such tracks.
void AddClip(tinygltf::Model& model, BufferBuilder& buffers, const Clip& clip, const std::map<std::string, int>& refNodes,
             const std::map<std::string, Vector3>& bindLocal) {
  tinygltf::Animation animation;
  animation.name = clip.name;
  for (const Track& track : clip.tracks) {
    std::vector<float> times, rotations, translations;
    for (const Key& k : track.keys) {
      times.push_back(k.time);
      const engine::Quaternion q = Mirror(engine::Quaternion::Euler(k.rotation));
      rotations.insert(rotations.end(), {q.x, q.y, q.z, q.w});
      // An animated translation replaces the node's own, so the bind position has to be included.
      // A bind of (0, 0.5, 0.1) with an offset of (0, 0.25, 0) is written as (0, 0.75, -0.1).
      const Vector3 t = Mirror(bindLocal.at(track.bone) + k.offset);
      translations.insert(translations.end(), {t.x, t.y, t.z});
    }
    // Rotation and translation share this time accessor. glTF requires its bounds, and as key
    // times rise they are the first and last key.
    const int input = buffers.Accessor(times.data(), times.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_SCALAR, 0);
    buffers.Last().minValues = {times.front()};
    buffers.Last().maxValues = {times.back()};
    // Adds a sampler and the channel that uses it. Sampler indices count within this animation,
    // and `values` must hold one element for each key time.
    auto channel = [&](const std::vector<float>& values, int type, const char* path) {
      tinygltf::AnimationSampler sampler;
      sampler.input = input;
      sampler.output = buffers.Accessor(values.data(), times.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, type, 0);
      sampler.interpolation = "LINEAR";
      animation.samplers.push_back(sampler);
      tinygltf::AnimationChannel c;
      c.sampler = static_cast<int>(animation.samplers.size() - 1);
      c.target_node = refNodes.at(track.bone);
      c.target_path = path;
      animation.channels.push_back(c);
    };
    channel(rotations, TINYGLTF_TYPE_VEC4, "rotation");
    // Without this channel the node keeps its bind translation.
    if (track.offsets) channel(translations, TINYGLTF_TYPE_VEC3, "translation");
  }
  model.animations.push_back(animation);
}

}  // namespace

// `surfaces` must be in the order of the description's surfaces, since surface i is drawn with
// material i. The description needs at least one bone.
void WriteGltf(const std::filesystem::path& file, const Description& d, const std::vector<SkinnedSurface>& surfaces) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "chargen";
  BufferBuilder buffers(model);

  for (const Surface& s : d.surfaces) {
    tinygltf::Material m;
    m.name = s.material;
    // This factor multiplies the vertex colours, so white lets them through unchanged.
    m.pbrMetallicRoughness.baseColorFactor = {1.0, 1.0, 1.0, 1.0};
    model.materials.push_back(m);
  }
  // The mesh registry knows meshes by name: the mesh is named after the model, its object "Body".
  tinygltf::Mesh mesh;
  // An output of "Models/runner" names the mesh "runner".
  mesh.name = std::filesystem::path(d.output).filename().string();
  for (std::size_t i = 0; i < surfaces.size(); ++i) AddPrimitive(model, buffers, mesh, surfaces[i], static_cast<int>(i));
  model.meshes.push_back(mesh);

  std::map<std::string, Vector3> heads, bindLocal;
  for (const Bone& b : d.bones) heads[b.name] = b.head;
  // With no rotation in the bind pose, a local position is a plain difference: a head at height
  // 1.4 under a parent at 1.0 gives 0.4.
  for (const Bone& b : d.bones) bindLocal[b.name] = b.parent.empty() ? b.head : b.head - heads[b.parent];

  const int body = Node(model, d.meshName, Vector3::Zero());
  model.nodes[static_cast<std::size_t>(body)].mesh = 0;
  // Index 0 refers to the skin added further down, which must stay the first one.
  model.nodes[static_cast<std::size_t>(body)].skin = 0;

  // The skinned skeleton, then its animated reference copy, each under its own root.
  auto skeleton = [&](const std::string& rootName, const std::string& prefix, std::map<std::string, int>& nodes) {
    const int root = Node(model, rootName, Vector3::Zero());
    for (const Bone& b : d.bones) {
      const int n = Node(model, prefix + b.name, bindLocal[b.name]);
      nodes[b.name] = n;
      // Parents must come before children: looking up a parent not yet added would insert index 0
      // and hang the bone under the mesh object.
      const int parent = b.parent.empty() ? root : nodes[b.parent];
      model.nodes[static_cast<std::size_t>(parent)].children.push_back(n);
    }
    return root;
  };
  std::map<std::string, int> soft, reference;
  const int bonesRoot = skeleton(d.bonesRoot, "", soft);
  const int refRoot = skeleton(d.referencePrefix + d.bonesRoot, d.referencePrefix, reference);

  tinygltf::Skin skin;
  skin.name = d.meshName;
  std::vector<float> inverseBind;
  for (const Bone& b : d.bones) {
    skin.joints.push_back(soft[b.name]);
    // The bind pose has no rotation: the inverse is a translation back from the bone's head.
    const Vector3 t = Mirror(-b.head);
    // glTF matrices are stored by column, so the translation fills the last row of this list.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t.x, t.y, t.z, 1};
    inverseBind.insert(inverseBind.end(), m, m + 16);
  }
  // The first bone has no earlier bone to be its parent, so it is a root.
  skin.skeleton = soft[d.bones.front().name];
  skin.inverseBindMatrices = buffers.Accessor(inverseBind.data(), d.bones.size(), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_MAT4, 0);
  model.skins.push_back(skin);

  for (const Clip& clip : d.clips) AddClip(model, buffers, clip, reference, bindLocal);

  tinygltf::Scene scene;
  scene.name = d.meshName;
  scene.nodes = {body, bonesRoot, refRoot};
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) throw std::runtime_error(file.parent_path().string() + ": cannot be created: " + ec.message());
  // The temporary file sits in the same folder, so the rename stays on one file system and an
  // existing file is kept until the new one is complete.
  const std::filesystem::path temporary = file.string() + ".part";
  tinygltf::TinyGLTF writer;
  // Binary glTF keeps the buffers as bytes in its binary chunk: read at start-up without decoding
  // megabytes of base64 text.
  const bool binary = file.extension() == ".glb";
  if (!writer.WriteGltfSceneToFile(&model, temporary.string(), true, true, !binary, binary)) {
    std::filesystem::remove(temporary, ec);
    throw std::runtime_error(file.string() + ": cannot be written");
  }
  std::filesystem::rename(temporary, file, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    throw std::runtime_error(file.string() + ": cannot be replaced: " + ec.message());
  }
}

}  // namespace chargen
