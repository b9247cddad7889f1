/*
 * Turns glTF data into engine meshes, textures, skins and nodes, and later builds scene objects
 * from them. Read does the loading for both files and memory: tinygltf parses, images are decoded,
 * then textures, materials, meshes, skins, nodes and bind poses are converted in that order, as
 * later stages check their indices against earlier ones. Accessor data goes through
 * AccessorReader, which checks ranges before a byte is read, and the Mirror overloads move
 * geometry into left-handed space. Problems end in Fail, which throws. CreateMaterials and
 * Instantiate work only from the converted data, linked by index: sub-mesh to material, material
 * to texture, skin to joint node.
 */
#include "engine/render/GltfModel.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ImageReader.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// Being noreturn lets it close a switch branch or a failed check without a return value, as Float
// and Int do in their default cases.
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
  throw std::runtime_error("glTF model " + file.string() + ": " + problem);
}

// Reads accessor elements as floats (normalised integers become 0..1) or as integers.
class AccessorReader {
 public:
  // Resolves accessor, buffer view and buffer once and checks that the last element still lies
  // inside the buffer. Float and Int rely on this: they check only the component number, so
  // callers must keep i below count().
  AccessorReader(const tinygltf::Model& model, int index, const std::filesystem::path& file, const char* what)
      : file_(file), what_(what) {
    if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) Fail(file, std::string(what) + " has no accessor");
    accessor_ = &model.accessors[static_cast<std::size_t>(index)];
    if (accessor_->sparse.isSparse) Fail(file, std::string(what) + " uses a sparse accessor, which is not supported");
    if (accessor_->bufferView < 0) Fail(file, std::string(what) + " has no buffer view");
    if (static_cast<std::size_t>(accessor_->bufferView) >= model.bufferViews.size())
      Fail(file, std::string(what) + " names a missing buffer view");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor_->bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
      Fail(file, std::string(what) + " has a buffer view that names a missing buffer");
    const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];
    components_ = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor_->type));
    componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor_->componentType));
    if (components_ <= 0 || componentSize_ <= 0) Fail(file, std::string(what) + " has an unknown element type");
    // ByteStride gives the distance between element starts: the view's own stride for interleaved
    // data, or the packed element size when the view names none.
    stride_ = accessor_->ByteStride(view);
    if (stride_ <= 0) Fail(file, std::string(what) + " has a bad byte stride");
    // Every term is bounded by the buffer's size before it is added, so nothing can wrap.
    const std::size_t size = buffer.data.size();
    const std::size_t element = static_cast<std::size_t>(components_ * componentSize_);
    const auto stride = static_cast<std::size_t>(stride_);
    if (view.byteOffset > size || accessor_->byteOffset > size - view.byteOffset)
      Fail(file, std::string(what) + " reads past the end of its buffer");
    const std::size_t start = view.byteOffset + accessor_->byteOffset;
    // The first test keeps the subtraction in the second from wrapping, and an empty accessor
    // skips both. With 100 bytes, start 40, element 12 and stride 16, (100 - 40 - 12) / 16 = 3, so
    // count may be at most 4: the last element begins at 88 and ends at 100.
    if (accessor_->count > 0 &&
        (element > size - start || accessor_->count - 1 > (size - start - element) / stride))
      Fail(file, std::string(what) + " reads past the end of its buffer");
    // Points into the model's own buffer, so the model must outlive the reader and its buffers
    // must not be resized meanwhile.
    data_ = buffer.data.data() + start;
  }

  std::size_t count() const { return accessor_->count; }
  int components() const { return components_; }

  // Scales unsigned bytes and shorts to 0..1 whatever the accessor's normalized flag says: byte
  // 255 gives 1.0, byte 51 gives 0.2. Other integer types are refused.
  float Float(std::size_t i, int c) const {
    if (c >= components_) Fail(file_, std::string(what_) + " has too few components per element");
    const unsigned char* p = data_ + static_cast<std::size_t>(stride_) * i + static_cast<std::size_t>(c * componentSize_);
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_FLOAT: {
        float f;
        // Copied byte by byte because a stride or offset from the file need not leave the value
        // aligned for a direct float read.
        std::memcpy(&f, p, 4);
        return f;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return static_cast<float>(*p) / 255.0f;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return static_cast<float>(v) / 65535.0f;
      }
      default: Fail(file_, std::string(what_) + " has a component type that cannot be read as a number");
    }
  }

  // Returns the raw value without scaling, as joint numbers and vertex indices need. Floats and
  // signed types are refused instead of being converted.
  std::uint32_t Int(std::size_t i, int c) const {
    if (c >= components_) Fail(file_, std::string(what_) + " has too few components per element");
    const unsigned char* p = data_ + static_cast<std::size_t>(stride_) * i + static_cast<std::size_t>(c * componentSize_);
    switch (accessor_->componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        std::uint16_t v;
        std::memcpy(&v, p, 2);
        return v;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
      }
      default: Fail(file_, std::string(what_) + " must hold unsigned integers");
    }
  }

 private:
  // A reference and a bare pointer, kept only for error texts: the path must outlive the reader,
  // and what is expected to be a string literal.
  const std::filesystem::path& file_;
  const char* what_;
  const tinygltf::Accessor* accessor_ = nullptr;
  const unsigned char* data_ = nullptr;
  int components_ = 0;
  int componentSize_ = 0;
  int stride_ = 0;
};

// Mirrors a right-handed point or direction into the left-handed world.
Vector3 Mirror(float x, float y, float z) { return {x, y, -z}; }
// A rotation axis turns the opposite way to a point under a mirror: negating z keeps turns about z
// and reverses those about x and y. So x and y change sign here, while z and w stay.
Quaternion Mirror(const Quaternion& q) { return {-q.x, -q.y, q.z, q.w}; }

// S * M * S with S = diag(1, 1, -1, 1).
Matrix4x4 Mirror(const Matrix4x4& m) {
  Matrix4x4 r = m;
  for (int i = 0; i < 4; ++i) {
    // Element (2, 2) would be negated once for its row and once for its column, so it keeps its
    // sign. The z translation at (2, 3) does flip, which agrees with the point version above.
    if (i == 2) continue;
    r(i, 2) = -r(i, 2);
    r(2, i) = -r(2, i);
  }
  return r;
}

// Expects a pure rotation in the upper 3x3, with the scale already divided out; the fourth row and
// column are not read. Each branch derives one component from a square root and the other three by
// dividing by it.
Quaternion FromRotationMatrix(const Matrix4x4& m) {
  const float trace = m(0, 0) + m(1, 1) + m(2, 2);
  Quaternion q;
  // The branches divide by a component that is large enough, to keep s away from zero. The
  // identity has trace 3, so s = 4 and w = 1. A half turn about x has diagonal 1, -1, -1 and trace
  // -1, where the first formula would divide by zero; the second gives s = 4 and x = 1.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m(2, 1) - m(1, 2)) / s, (m(0, 2) - m(2, 0)) / s, (m(1, 0) - m(0, 1)) / s, 0.25f * s};
  } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
    const float s = std::sqrt(1.0f + m(0, 0) - m(1, 1) - m(2, 2)) * 2.0f;
    q = {0.25f * s, (m(0, 1) + m(1, 0)) / s, (m(0, 2) + m(2, 0)) / s, (m(2, 1) - m(1, 2)) / s};
  } else if (m(1, 1) > m(2, 2)) {
    const float s = std::sqrt(1.0f + m(1, 1) - m(0, 0) - m(2, 2)) * 2.0f;
    q = {(m(0, 1) + m(1, 0)) / s, 0.25f * s, (m(1, 2) + m(2, 1)) / s, (m(0, 2) - m(2, 0)) / s};
  } else {
    const float s = std::sqrt(1.0f + m(2, 2) - m(0, 0) - m(1, 1)) * 2.0f;
    q = {(m(0, 2) + m(2, 0)) / s, (m(1, 2) + m(2, 1)) / s, 0.25f * s, (m(1, 0) - m(0, 1)) / s};
  }
  // Normalizing removes the rounding error left by the float matrix and the divisions.
  return q.Normalized();
}

// Copies the 16 values in the file's order, which glTF defines as column by column. The caller
// must have checked that v holds 16. The inverse bind matrices in Read are filled in the same
// order.
Matrix4x4 MatrixFrom(const std::vector<double>& v) {
  Matrix4x4 m;
  for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(v[static_cast<std::size_t>(i)]);
  return m;
}

// Images inside a model go through the same checked decoder as every other texture.
void DecodeInto(tinygltf::Image* image, std::span<const std::uint8_t> bytes, const std::string& name) {
  const DecodedImage decoded = DecodeImage(bytes, name);
  image->width = decoded.width;
  image->height = decoded.height;
  // The decoded pixels are four 8-bit channels whatever the source image held, so the fields are
  // set to match; Read uses component as its pixel step and checks bits.
  image->component = 4;
  image->bits = 8;
  image->pixel_type = TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE;
  // tinygltf's rows run top down; the decoder's bottom up.
  const std::size_t stride = static_cast<std::size_t>(decoded.width) * 4;
  // The row flip here is undone by the flip in Read. Both are needed, since Read expects every
  // image in tinygltf's top-down order.
  image->image.resize(decoded.rgba.size());
  for (int y = 0; y < decoded.height; ++y) {
    std::memcpy(image->image.data() + static_cast<std::size_t>(y) * stride,
                decoded.rgba.data() + static_cast<std::size_t>(decoded.height - 1 - y) * stride, stride);
  }
}

// tinygltf's image callback. An image in a buffer view is left for DecodeBufferViewImages: the
// range tinygltf would hand over here is not checked against its buffer.
bool DecodeModelImage(tinygltf::Image* image, const int index, std::string* error, std::string*, int, int,
                      const unsigned char* bytes, int size, void* user) {
  if (image->bufferView >= 0) return true;
  const auto* file = static_cast<const std::filesystem::path*>(user);
  try {
    DecodeInto(image, {bytes, static_cast<std::size_t>(size)}, file->string() + " image " + std::to_string(index));
    return true;
  } catch (const std::exception& e) {
    // The exception becomes an error text and a false result, so it does not travel through
    // tinygltf's own code. Read then throws with that text when the load reports failure.
    if (error != nullptr) *error += e.what();
    return false;
  }
}

// Finishes the images that DecodeModelImage skipped. It must run after tinygltf has filled the
// buffers and before Read copies pixels into textures, since until then these images have no
// checked pixels.
void DecodeBufferViewImages(tinygltf::Model& model, const std::filesystem::path& file) {
  for (std::size_t i = 0; i < model.images.size(); ++i) {
    tinygltf::Image& image = model.images[i];
    if (image.bufferView < 0) continue;
    const std::string what = "image " + std::to_string(i);
    if (static_cast<std::size_t>(image.bufferView) >= model.bufferViews.size()) Fail(file, what + " names a missing buffer view");
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(image.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size())
      Fail(file, what + " has a buffer view that names a missing buffer");
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // Comparing the length with what remains after the offset avoids adding two numbers from the
    // file, whose sum could wrap and pass the test.
    if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
      Fail(file, what + " reads past the end of its buffer");
    try {
      DecodeInto(&image, {data.data() + view.byteOffset, view.byteLength}, file.string() + " " + what);
    } catch (const std::runtime_error& e) {
      Fail(file, e.what());
    }
  }
}

// A model read from memory has no folder: any file it refers to is refused.
bool NoFileExists(const std::string&, void*) { return false; }
// The path comes back unchanged, so nothing is expanded or looked up on the machine that loads the
// model.
std::string KeepPath(const std::string& path, void*) { return path; }
bool NoFileRead(std::vector<unsigned char>*, std::string* error, const std::string& path, void*) {
  if (error != nullptr) *error += "refers to the external file \"" + path + "\", which a model read from memory cannot have";
  return false;
}
// Completes the callback set; loading has nothing to write, so any attempt reports failure.
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

}  // namespace

// Moving hands over the vectors of owning pointers, so meshes and textures keep their addresses
// and renderers made from the model stay valid as long as the new owner lives.
GltfModel::GltfModel(GltfModel&&) noexcept = default;
// The target's former meshes and textures are released, so objects built from them must not be
// used afterwards.
GltfModel& GltfModel::operator=(GltfModel&&) noexcept = default;
GltfModel::~GltfModel() = default;

GltfModel GltfModel::Load(const std::filesystem::path& file) { return Read(file, nullptr); }

GltfModel GltfModel::LoadFromMemory(std::span<const std::uint8_t> bytes, const std::filesystem::path& name) {
  return Read(name, &bytes);
}

// A null memory means the model is read from disk; otherwise file serves only as a name, for its
// extension, its stem and the error texts.
GltfModel GltfModel::Read(const std::filesystem::path& file, const std::span<const std::uint8_t>* memory) {
  tinygltf::TinyGLTF loader;
  // The callback gets the path as its user pointer and only reads it, hence the const_cast. The
  // path outlives the loader, which is local to this call.
  loader.SetImageLoader(DecodeModelImage, const_cast<std::filesystem::path*>(&file));
  tinygltf::Model model;
  std::string error, warning;
  const bool binary = file.extension() == ".glb";
  bool ok = false;
  if (memory == nullptr) {
    ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, file.string())
                : loader.LoadASCIIFromFile(&model, &error, &warning, file.string());
  } else {
    // Checked before the size is narrowed to unsigned int below, so the cast cannot lose bits.
    if (memory->size() > std::size_t{256} << 20) Fail(file, "is larger than the 256 MiB a model may have");
    // Must be set before parsing, because tinygltf looks up external buffers and images while it
    // loads.
    loader.SetFsCallbacks({NoFileExists, KeepPath, NoFileRead, NoFileWrite, nullptr});
    const auto* bytes = memory->data();
    const auto length = static_cast<unsigned int>(memory->size());
    ok = binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes, length, "")
                : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes), length, "");
  }
  if (!ok) Fail(file, error.empty() ? "cannot be read" : error);
  DecodeBufferViewImages(model, file);

  GltfModel out;
  out.name_ = file.stem().string();

  // Makes one texture per glTF image, in the same order, so an image index is also an index into
  // textures_.
  for (std::size_t i = 0; i < model.images.size(); ++i) {
    const tinygltf::Image& image = model.images[i];
    if (image.width < 1 || image.height < 1 || image.image.empty()) Fail(file, "image " + std::to_string(i) + " has no pixels");
    if (image.bits != 8) Fail(file, "image " + std::to_string(i) + " is not 8 bits per channel");
    const int channels = image.component;
    auto texture = std::make_unique<Texture2D>(image.width, image.height);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    // glTF rows run top down; ours bottom up (and v is flipped to match below).
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const std::size_t src = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) *
                                static_cast<std::size_t>(channels);
        // Row y lands in row height - 1 - y: in an image 4 rows high, row 0 goes to row 3.
        const std::size_t dst =
            (static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
        for (int c = 0; c < 4; ++c) {
          // Missing channels are filled in: alpha becomes 255 and a missing colour repeats the
          // first channel. A single-channel pixel of 90 becomes 90, 90, 90, 255.
          rgba[dst + static_cast<std::size_t>(c)] =
              c < channels ? image.image[src + static_cast<std::size_t>(c)] : (c == 3 ? 255 : image.image[src]);
        }
      }
    }
    texture->SetPixels(std::move(rgba));
    texture->SetName(image.name.empty() ? out.name_ + " image " + std::to_string(i) : image.name);
    out.textures_.push_back(std::move(texture));
  }

  for (const tinygltf::Material& m : model.materials) {
    MaterialInfo info;
    info.name = m.name;
    const auto& f = m.pbrMetallicRoughness.baseColorFactor;
    // A factor without exactly four values leaves the default white in place.
    if (f.size() == 4) {
      info.baseColor = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])};
    }
    const int t = m.pbrMetallicRoughness.baseColorTexture.index;
    // A material names a glTF texture, which in turn names an image; storing the image index here
    // gives the index into textures_. CreateMaterials checks the range again before using it.
    if (t >= 0 && static_cast<std::size_t>(t) < model.textures.size()) info.baseColorTexture = model.textures[static_cast<std::size_t>(t)].source;
    // Only BLEND counts as transparent; the other alpha modes are drawn as opaque.
    info.transparent = m.alphaMode == "BLEND";
    info.doubleSided = m.doubleSided;
    out.materials_.push_back(info);
  }

  // Runs parallel to out.meshes_: one material index per sub-mesh, copied later into each node
  // that uses the mesh.
  std::vector<std::vector<int>> meshMaterials;
  for (std::size_t mi = 0; mi < model.meshes.size(); ++mi) {
    const tinygltf::Mesh& gm = model.meshes[mi];
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Color32> colors;
    std::vector<BoneWeight> weights;
    std::vector<std::vector<std::uint32_t>> subMeshes;
    std::vector<int> materials;
    bool anyNormals = false, anyUv = false, anyColors = false, anySkin = false;
    // All primitives of a mesh share one set of vertex arrays, and each becomes a sub-mesh with
    // its own index list and material.
    for (const tinygltf::Primitive& prim : gm.primitives) {
      if (prim.mode != TINYGLTF_MODE_TRIANGLES) Fail(file, "mesh \"" + gm.name + "\" has a primitive that is not a triangle list");
      const auto pos = prim.attributes.find("POSITION");
      if (pos == prim.attributes.end()) Fail(file, "mesh \"" + gm.name + "\" has a primitive without positions");
      const AccessorReader p(model, pos->second, file, "POSITION");
      // The number of vertices already gathered, added to this primitive's indices. After a first
      // primitive with 24 vertices, index 5 of the second becomes 29.
      const auto base = static_cast<std::uint32_t>(positions.size());
      for (std::size_t i = 0; i < p.count(); ++i) positions.push_back(Mirror(p.Float(i, 0), p.Float(i, 1), p.Float(i, 2)));
      auto attribute = [&](const char* name) {
        const auto it = prim.attributes.find(name);
        return it == prim.attributes.end() ? -1 : it->second;
      };
      // Every array is brought to the length of positions even when this primitive lacks the
      // attribute, so that entries of later primitives stay lined up with their vertices.
      normals.resize(positions.size());
      uvs.resize(positions.size());
      colors.resize(positions.size(), Color32{255, 255, 255, 255});
      weights.resize(positions.size());
      if (const int n = attribute("NORMAL"); n >= 0) {
        anyNormals = true;
        const AccessorReader r(model, n, file, "NORMAL");
        // The double bound tolerates a count that differs from POSITION: extra entries are ignored
        // and vertices without one keep the default.
        for (std::size_t i = 0; i < r.count() && base + i < positions.size(); ++i) normals[base + i] = Mirror(r.Float(i, 0), r.Float(i, 1), r.Float(i, 2));
      }
      if (const int n = attribute("TEXCOORD_0"); n >= 0) {
        anyUv = true;
        const AccessorReader r(model, n, file, "TEXCOORD_0");
        // v is flipped because the texture rows are stored bottom up: v = 0.25 in the file becomes
        // 0.75.
        for (std::size_t i = 0; i < r.count() && base + i < positions.size(); ++i) uvs[base + i] = {r.Float(i, 0), 1.0f - r.Float(i, 1)};
      }
      if (const int n = attribute("COLOR_0"); n >= 0) {
        anyColors = true;
        const AccessorReader r(model, n, file, "COLOR_0");
        for (std::size_t i = 0; i < r.count() && base + i < positions.size(); ++i) {
          colors[base + i] = Color32::From({r.Float(i, 0), r.Float(i, 1), r.Float(i, 2), r.components() > 3 ? r.Float(i, 3) : 1.0f});
        }
      }
      const int joints = attribute("JOINTS_0"), jointWeights = attribute("WEIGHTS_0");
      if (joints >= 0 && jointWeights >= 0) {
        anySkin = true;
        const AccessorReader j(model, joints, file, "JOINTS_0");
        const AccessorReader w(model, jointWeights, file, "WEIGHTS_0");
        for (std::size_t i = 0; i < j.count() && i < w.count() && base + i < positions.size(); ++i) {
          BoneWeight bw;
          float sum = 0.0f;
          for (int c = 0; c < 4; ++c) {
            const std::uint32_t bone = j.Int(i, c);
            // Tested before the number is narrowed to a byte below, where a larger one would
            // silently turn into another bone. This relies on kMaxBones being at most 256.
            if (bone >= static_cast<std::uint32_t>(Mesh::kMaxBones)) {
              Fail(file, "mesh \"" + gm.name + "\" uses bone " + std::to_string(bone) + "; at most " +
                             std::to_string(Mesh::kMaxBones) + " bones are supported");
            }
            bw.bones[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(bone);
            bw.weights[static_cast<std::size_t>(c)] = w.Float(i, c);
            sum += bw.weights[static_cast<std::size_t>(c)];
          }
          // Scales the weights to add up to 1: 0.5 and 0.25 become about 0.67 and 0.33. When all
          // are zero the division is impossible, so the vertex follows its first listed joint
          // entirely.
          if (sum > 0.0f) {
            for (float& f : bw.weights) f /= sum;
          } else {
            bw.weights = {1, 0, 0, 0};
          }
          weights[base + i] = bw;
        }
      }
      std::vector<std::uint32_t> indices;
      if (prim.indices >= 0) {
        const AccessorReader r(model, prim.indices, file, "indices");
        for (std::size_t i = 0; i < r.count(); ++i) indices.push_back(base + r.Int(i, 0));
      } else {
        // Without an index accessor the vertices are taken in order, three per triangle.
        for (std::size_t i = 0; i < p.count(); ++i) indices.push_back(base + static_cast<std::uint32_t>(i));
      }
      if (indices.size() % 3 != 0) Fail(file, "mesh \"" + gm.name + "\" has indices that are not whole triangles");
      // Mirroring turns the file's counter-clockwise fronts into clockwise ones only when the
      // order is reversed too.
      for (std::size_t i = 0; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
      subMeshes.push_back(std::move(indices));
      materials.push_back(prim.material);
    }
    auto mesh = std::make_unique<Mesh>(gm.name.empty() ? out.name_ + " mesh " + std::to_string(mi) : gm.name);
    // Errors thrown by Mesh are passed on through Fail so that they name the model file.
    try {
      mesh->SetVertices(std::move(positions));
      if (anyNormals) mesh->SetNormals(std::move(normals));
      if (anyUv) mesh->SetUVs(std::move(uvs));
      if (anyColors) mesh->SetColors(std::move(colors));
      if (anySkin) mesh->SetBoneWeights(std::move(weights));
      for (std::size_t s = 0; s < subMeshes.size(); ++s) mesh->SetTriangles(subMeshes[s], static_cast<int>(s));
      // Runs after the triangles are set, since face directions come from them. It applies only if
      // no primitive supplied normals, as it would otherwise replace those from the file.
      if (!anyNormals) mesh->RecalculateNormals();
    } catch (const std::exception& e) {
      Fail(file, e.what());
    }
    out.meshes_.push_back(std::move(mesh));
    meshMaterials.push_back(std::move(materials));
  }

  for (std::size_t si = 0; si < model.skins.size(); ++si) {
    const tinygltf::Skin& gs = model.skins[si];
    Skin skin;
    skin.name = gs.name;
    // The order must be kept: the vertices' bone numbers, the bind poses and the bone list built
    // in Instantiate are all positions in this list.
    skin.joints = gs.joints;
    skin.skeleton = gs.skeleton;
    if (skin.joints.size() > static_cast<std::size_t>(Mesh::kMaxBones)) {
      Fail(file, "skin \"" + gs.name + "\" has " + std::to_string(skin.joints.size()) + " joints; at most " +
                     std::to_string(Mesh::kMaxBones) + " are supported");
    }
    for (int j : skin.joints) {
      if (j < 0 || static_cast<std::size_t>(j) >= model.nodes.size()) Fail(file, "skin \"" + gs.name + "\" names a missing joint");
    }
    out.skins_.push_back(std::move(skin));
  }

  // Sized up front because a node writes itself as parent into its children, which may come later
  // in the list. It also keeps the reference n valid inside the loop.
  out.nodes_.resize(model.nodes.size());
  for (std::size_t ni = 0; ni < model.nodes.size(); ++ni) {
    const tinygltf::Node& gn = model.nodes[ni];
    Node& n = out.nodes_[ni];
    n.name = gn.name.empty() ? "Node " + std::to_string(ni) : gn.name;
    if (gn.matrix.size() == 16) {
      // Mirrored before it is taken apart, so position and rotation come out in engine space and
      // need no further sign change.
      const Matrix4x4 m = Mirror(MatrixFrom(gn.matrix));
      n.position = m.GetPosition();
      const Vector3 c0{m(0, 0), m(1, 0), m(2, 0)}, c1{m(0, 1), m(1, 1), m(2, 1)}, c2{m(0, 2), m(1, 2), m(2, 2)};
      // The length of each matrix column is the scale along that axis; dividing the columns by it
      // leaves the rotation. A column of length zero is divided by 1 instead.
      n.scale = {c0.Magnitude(), c1.Magnitude(), c2.Magnitude()};
      Matrix4x4 r;
      for (int row = 0; row < 3; ++row) {
        r(row, 0) = m(row, 0) / (n.scale.x > 0 ? n.scale.x : 1.0f);
        r(row, 1) = m(row, 1) / (n.scale.y > 0 ? n.scale.y : 1.0f);
        r(row, 2) = m(row, 2) / (n.scale.z > 0 ? n.scale.z : 1.0f);
      }
      n.rotation = FromRotationMatrix(r);
    } else {
      if (gn.translation.size() == 3) {
        n.position = Mirror(static_cast<float>(gn.translation[0]), static_cast<float>(gn.translation[1]),
                            static_cast<float>(gn.translation[2]));
      }
      if (gn.rotation.size() == 4) {
        n.rotation = Mirror(Quaternion(static_cast<float>(gn.rotation[0]), static_cast<float>(gn.rotation[1]),
                                       static_cast<float>(gn.rotation[2]), static_cast<float>(gn.rotation[3])))
                         .Normalized();
      }
      if (gn.scale.size() == 3) {
        // The scale needs no mirroring, because negating z on both sides of a diagonal matrix
        // leaves it unchanged.
        n.scale = {static_cast<float>(gn.scale[0]), static_cast<float>(gn.scale[1]), static_cast<float>(gn.scale[2])};
      }
    }
    n.mesh = gn.mesh;
    n.skin = gn.skin;
    if (n.mesh >= 0) {
      if (static_cast<std::size_t>(n.mesh) >= out.meshes_.size()) Fail(file, "node \"" + n.name + "\" names a missing mesh");
      n.materials = meshMaterials[static_cast<std::size_t>(n.mesh)];
    }
    if (n.skin >= 0 && static_cast<std::size_t>(n.skin) >= out.skins_.size()) Fail(file, "node \"" + n.name + "\" names a missing skin");
    for (int child : gn.children) {
      if (child < 0 || static_cast<std::size_t>(child) >= model.nodes.size()) Fail(file, "node \"" + n.name + "\" names a missing child");
      // Filling in the child's own entry does not touch parent, so the link holds whichever of the
      // two nodes is processed first.
      out.nodes_[static_cast<std::size_t>(child)].parent = static_cast<int>(ni);
    }
  }

  // Bind poses go with the mesh a skin is used by.
  for (std::size_t ni = 0; ni < out.nodes_.size(); ++ni) {
    const Node& n = out.nodes_[ni];
    if (n.mesh < 0 || n.skin < 0) continue;
    const tinygltf::Skin& gs = model.skins[static_cast<std::size_t>(n.skin)];
    std::vector<Matrix4x4> bindposes(gs.joints.size());
    if (gs.inverseBindMatrices >= 0) {
      const AccessorReader r(model, gs.inverseBindMatrices, file, "inverseBindMatrices");
      // There may be more matrices than joints, but not fewer, since one is read per joint below.
      if (r.components() != 16 || r.count() < gs.joints.size()) Fail(file, "skin \"" + gs.name + "\" has bad inverse bind matrices");
      for (std::size_t j = 0; j < gs.joints.size(); ++j) {
        Matrix4x4 m;
        for (int k = 0; k < 16; ++k) m.m[k] = r.Float(j, k);
        // The mirror is its own inverse, so mirroring an inverse bind matrix gives the inverse of
        // the mirrored bind matrix, and no inversion is needed.
        bindposes[j] = Mirror(m);
      }
    }
    out.meshes_[static_cast<std::size_t>(n.mesh)]->SetBindposes(std::move(bindposes));
  }
  return out;
}

// Keeps the order of the glTF materials, so pointers to the results can go straight to
// Instantiate, which looks them up by that index. The caller owns the materials, but their
// textures stay with the model.
std::vector<std::unique_ptr<Material>> GltfModel::CreateMaterials(const Shader& shader) const {
  std::vector<std::unique_ptr<Material>> out;
  for (const MaterialInfo& info : materials_) {
    auto m = std::make_unique<Material>(shader, info.name);
    m->SetColor(info.baseColor);
    if (info.baseColorTexture >= 0 && static_cast<std::size_t>(info.baseColorTexture) < textures_.size()) {
      m->SetMainTexture(textures_[static_cast<std::size_t>(info.baseColorTexture)].get());
    }
    if (info.transparent) m->SetBlendMode(BlendMode::Transparent);
    if (info.doubleSided) m->SetCullMode(CullMode::Off);
    out.push_back(std::move(m));
  }
  return out;
}

// Works in two passes: first all the nodes as objects, then the renderers, because a skin may
// refer to joints anywhere in the node list.
GameObject& GltfModel::Instantiate(World& world, const std::vector<Material*>& materials, Material* fallback,
                                   Transform* parent) const {
  GameObject& root = world.CreateObject(name_, parent);
  // A null entry means the node has no object yet; the first pass uses this to see whether a
  // parent is ready.
  std::vector<GameObject*> objects(nodes_.size(), nullptr);
  // Parents come before children when created in order of depth.
  std::vector<int> pending;
  for (std::size_t i = 0; i < nodes_.size(); ++i) pending.push_back(static_cast<int>(i));
  // Each round creates the nodes whose parent exists and puts off the rest. If node 0 is under 2,
  // node 1 under 0 and node 2 is a root, the first round creates only 2, and the second creates 0
  // and then 1.
  while (!pending.empty()) {
    std::vector<int> later;
    for (int i : pending) {
      const Node& n = nodes_[static_cast<std::size_t>(i)];
      if (n.parent >= 0 && objects[static_cast<std::size_t>(n.parent)] == nullptr) {
        later.push_back(i);
        continue;
      }
      Transform* under = n.parent >= 0 ? &objects[static_cast<std::size_t>(n.parent)]->transform() : &root.transform();
      GameObject& o = world.CreateObject(n.name, under);
      o.transform().SetLocalPosition(n.position);
      o.transform().SetLocalRotation(n.rotation);
      o.transform().SetLocalScale(n.scale);
      objects[static_cast<std::size_t>(i)] = &o;
    }
    // A round that creates nothing would repeat forever; it means the remaining nodes are each
    // waiting for one another.
    if (later.size() == pending.size()) throw std::runtime_error("glTF model " + name_ + " has a cycle in its nodes");
    pending = std::move(later);
  }
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    if (n.mesh < 0) continue;
    std::vector<Material*> slots;
    for (int m : n.materials) {
      // An index of -1, one beyond the given list or a null entry leads to fallback, so slots
      // keeps one entry per sub-mesh and the positions still match.
      Material* chosen = m >= 0 && static_cast<std::size_t>(m) < materials.size() ? materials[static_cast<std::size_t>(m)] : nullptr;
      slots.push_back(chosen != nullptr ? chosen : fallback);
    }
    Mesh* mesh = meshes_[static_cast<std::size_t>(n.mesh)].get();
    GameObject& o = *objects[i];
    if (n.skin >= 0) {
      auto& r = o.AddComponent<SkinnedMeshRenderer>();
      const Skin& skin = skins_[static_cast<std::size_t>(n.skin)];
      std::vector<Transform*> bones;
      // Bone k must be the object of joint k, since the vertices' bone numbers and the bind poses
      // count in that order.
      for (int j : skin.joints) bones.push_back(&objects[static_cast<std::size_t>(j)]->transform());
      r.SetSharedMesh(mesh);
      r.SetBones(std::move(bones));
      // Without a skeleton node in the file, the renderer's root bone is left as it was.
      if (skin.skeleton >= 0) r.SetRootBone(&objects[static_cast<std::size_t>(skin.skeleton)]->transform());
      r.SetSharedMaterials(std::move(slots));
    } else {
      o.AddComponent<MeshFilter>().SetSharedMesh(mesh);
      o.AddComponent<MeshRenderer>().SetSharedMaterials(std::move(slots));
    }
  }
  return root;
}

}  // namespace engine
