/*
 * Turns the animations of a glTF file into clips in three steps: parse the file, note each node's
 * parent, then convert the animations channel by channel. Each channel names a node and a sampler;
 * the node gives the curve its path, and ReadFloats pulls the sampler's key times and values out
 * of the raw buffers. Every index read from the file is checked before use, and the first problem
 * found goes through Fail, which throws, so a caller gets the clips of the whole file or none.
 */
#include "engine/animation/GltfClips.h"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace engine {
namespace {

// Being noreturn lets callers go on after a failed check as if it had passed, with no return value
// to make up.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
  throw std::runtime_error("glTF clips " + file.string() + ": " + problem);
}

// Every element of a float accessor, `components` floats each.
std::vector<float> ReadFloats(const tinygltf::Model& model, int index, int components, const std::filesystem::path& file,
                              const std::string& what) {
  // The checks follow the chain accessor, buffer view, buffer, each index tested before the next
  // lookup relies on it.
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) Fail(file, what + " has no accessor");
  const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) Fail(file, what + " must hold floats");
  if (tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)) != components) Fail(file, what + " has the wrong element type");
  if (a.sparse.isSparse || a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= model.bufferViews.size())
    Fail(file, what + " has no plain buffer view");
  const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) Fail(file, what + " names a missing buffer");
  const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
  // ByteStride gives the view's own stride, or the packed element size when the view states none,
  // and -1 when the stride is invalid.
  const int stride = a.ByteStride(view);
  if (stride <= 0) Fail(file, what + " has a bad byte stride");
  const std::size_t start = view.byteOffset + a.byteOffset;
  const std::size_t element = static_cast<std::size_t>(components) * 4;
  // The last element needs only its own bytes, not a full stride: 10 elements of 3 floats at
  // stride 32 end at 32 * 9 + 12 = 300 bytes past the start, not 320. An empty accessor skips the
  // test because count - 1 would wrap around, and it yields an empty vector.
  if (a.count > 0 && start + static_cast<std::size_t>(stride) * (a.count - 1) + element > buffer.data.size())
    Fail(file, what + " reads past the end of its buffer");
  std::vector<float> out(a.count * static_cast<std::size_t>(components));
  for (std::size_t i = 0; i < a.count; ++i) {
    // Copies element by element, since interleaved data leaves gaps between elements; memcpy also
    // avoids reading floats through a pointer that may be misaligned.
    std::memcpy(&out[i * static_cast<std::size_t>(components)], buffer.data.data() + start + static_cast<std::size_t>(stride) * i, element);
  }
  return out;
}

}  // namespace

std::vector<std::unique_ptr<AnimationClip>> LoadGltfClips(const std::filesystem::path& file) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  const bool ok = file.extension() == ".glb" ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                                             : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
  if (!ok) Fail(file, error.empty() ? "cannot be read" : error);

  // Each node's path of names from the model's root.
  std::vector<int> parent(model.nodes.size(), -1);
  // glTF stores only child lists, so the links are inverted here to let pathOf climb from a node
  // to its root. A parent of -1 marks a root.
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    for (int child : model.nodes[n].children) {
      if (child < 0 || static_cast<std::size_t>(child) >= model.nodes.size()) Fail(file, "a node names a missing child");
      parent[static_cast<std::size_t>(child)] = static_cast<int>(n);
    }
  }
  // An unnamed node is called by its index, such as "Node 3", so no part of a path is empty.
  auto nameOf = [&](std::size_t n) { return model.nodes[n].name.empty() ? "Node " + std::to_string(n) : model.nodes[n].name; };
  // Builds the path from the node upwards by putting each parent's name in front: Hips, then
  // Bones/Hips, then Ref/Bones/Hips.
  auto pathOf = [&](int node) {
    std::string path = nameOf(static_cast<std::size_t>(node));
    std::size_t guard = 0;
    for (int p = parent[static_cast<std::size_t>(node)]; p >= 0; p = parent[static_cast<std::size_t>(p)]) {
      // A chain without a cycle has fewer links than there are nodes, so a longer climb must be
      // going round; without this count the loop would never end.
      if (++guard > model.nodes.size()) Fail(file, "the nodes form a cycle");
      path = nameOf(static_cast<std::size_t>(p)) + "/" + path;
    }
    return path;
  };

  const std::string stem = file.stem().string();
  std::vector<std::unique_ptr<AnimationClip>> clips;
  for (std::size_t ai = 0; ai < model.animations.size(); ++ai) {
    const tinygltf::Animation& ga = model.animations[ai];
    // An animation without a name is numbered instead, so the first one in Runner.glb becomes
    // "Runner.Animation 0".
    const std::string name = stem + "." + (ga.name.empty() ? "Animation " + std::to_string(ai) : ga.name);
    std::vector<AnimationCurve> curves;
    for (const tinygltf::AnimationChannel& ch : ga.channels) {
      if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= ga.samplers.size()) Fail(file, name + " has a channel without a sampler");
      if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= model.nodes.size()) Fail(file, name + " animates a missing node");
      const tinygltf::AnimationSampler& sampler = ga.samplers[static_cast<std::size_t>(ch.sampler)];
      AnimationCurve curve;
      curve.path = pathOf(ch.target_node);
      // Translation and scale keys hold three floats; only rotation, a quaternion, needs four. The
      // count must suit the target, because ReadFloats refuses an accessor of any other width.
      int components = 3;
      if (ch.target_path == "translation") curve.property = CurveProperty::LocalPosition;
      else if (ch.target_path == "scale") curve.property = CurveProperty::LocalScale;
      else if (ch.target_path == "rotation") {
        curve.property = CurveProperty::LocalRotation;
        components = 4;
      } else {
        Fail(file, name + " animates \"" + ch.target_path + "\", which is not supported");
      }
      // LINEAR is the default in glTF, so a sampler that names no interpolation is read as linear.
      if (sampler.interpolation == "STEP") curve.interpolation = Interpolation::Step;
      else if (sampler.interpolation.empty() || sampler.interpolation == "LINEAR") curve.interpolation = Interpolation::Linear;
      else Fail(file, name + " uses " + sampler.interpolation + " interpolation; only LINEAR and STEP are read");
      curve.times = ReadFloats(model, sampler.input, 1, file, name + " key times");
      const std::vector<float> values = ReadFloats(model, sampler.output, components, file, name + " key values");
      // Each key needs exactly one value, so 4 rotation keys need 16 floats. The loop below
      // indexes values by key and relies on this. A sampler without keys is refused here too.
      if (values.size() != curve.times.size() * static_cast<std::size_t>(components) || curve.times.empty())
        Fail(file, name + " has a sampler whose key times and values differ in number");
      for (std::size_t k = 0; k < curve.times.size(); ++k) {
        // Equal neighbouring times pass; only a step backwards is refused.
        if (k > 0 && curve.times[k] < curve.times[k - 1]) Fail(file, name + " has key times that go back");
        const float* v = &values[k * static_cast<std::size_t>(components)];
        // Mirroring along Z negates a position's z, while a rotation keeps z and w and negates x
        // and y: a quarter turn about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
        // Scale has no handedness and stays as it is. The fourth slot is unused for positions and
        // scales and is set to 0.
        if (curve.property == CurveProperty::LocalRotation) curve.values.push_back({-v[0], -v[1], v[2], v[3]});
        else if (curve.property == CurveProperty::LocalPosition) curve.values.push_back({v[0], v[1], -v[2], 0});
        else curve.values.push_back({v[0], v[1], v[2], 0});
      }
      curves.push_back(std::move(curve));
    }
    clips.push_back(std::make_unique<AnimationClip>(name, 0.0f, AnimationWrapMode::Once, std::move(curves)));
  }
  return clips;
}

}  // namespace engine
