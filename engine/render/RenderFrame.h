#pragma once
// engine::RenderFrame — one frame's draw data: what the scene renderer produces and a render
// device consumes. Plain data with no GPU handles, so the renderer itself never touches a GPU.
//
// The frame's vectors keep their capacity from frame to frame (Clear does not free), so a
// steady scene builds its frames without allocating.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace engine {

class Material;
class Mesh;
class PropertySheet;
class RenderTexture;
class Texture;

/// One instance of an instanced draw: the object's model matrix as three rows of an affine
/// 3x4 matrix, then the shader's instanced properties in slot order.
struct InstanceData {
  std::array<Vector4, 3> modelRows;
  std::array<Vector4, Shader::kMaxInstancedProperties> properties;
};

/// A skinning matrix (bone-to-world times bind pose) as three rows of an affine 3x4 matrix.
struct BoneMatrix {
  std::array<Vector4, 3> rows;
};

/// Vertices built on the CPU each frame: particles, trails, UI quads. World positions.
struct DynamicVertex {
  Vector3 position;
  Vector2 uv;
  Color32 color;
};

struct DrawCommand {
  enum class Geometry : std::uint8_t {
    Mesh,     ///< a sub-mesh of `mesh`, instanced `instanceCount` times
    Dynamic,  ///< `indexCount` indices of the frame's dynamic vertices, one instance
    Sky,      ///< a full-screen sky drawn behind everything
  };
  Geometry geometry = Geometry::Mesh;
  const Mesh* mesh = nullptr;
  std::uint32_t subMesh = 0;
  const Material* material = nullptr;
  const PropertySheet* overrides = nullptr;  ///< the renderer's property block, or null
  const Texture* mainTexture = nullptr;      ///< replaces "_BaseMap" when set (UI quads)
  std::uint32_t variant = 0;                 ///< the shader's keyword mask for this draw
  std::uint32_t firstInstance = 0;
  std::uint32_t instanceCount = 0;
  std::uint32_t firstBone = 0;
  std::uint32_t boneCount = 0;               ///< skinned draws only
  std::uint32_t firstIndex = 0;              ///< dynamic geometry only
  std::uint32_t indexCount = 0;
  bool scissor = false;                      ///< clip to `scissorRect` (target pixels)
  Rect scissorRect;
};

struct RenderPass {
  /// A depth-only pass into the device's shadow map, seen from the shadow-casting light: its
  /// opaque mesh draws write depth only, and the frame's later passes read the map.
  bool shadowCaster = false;
  const RenderTexture* target = nullptr;  ///< nullptr: the screen
  Rect viewport;                          ///< in target pixels
  bool clearColor = true;
  bool clearDepth = true;
  Color background;
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Vector3 cameraPosition;
  std::uint32_t firstDraw = 0;
  std::uint32_t drawCount = 0;
};

/// Lighting and fog shared by every pass of the frame.
struct FrameLighting {
  Vector3 lightDirection{0.0f, -1.0f, 0.0f};  ///< the way the light travels, unit length
  Color lightColor{0.0f, 0.0f, 0.0f, 1.0f};   ///< colour times intensity; black when no light
  Color ambientSky;
  Color ambientEquator;
  Color ambientGround;
  bool fog = false;
  FogMode fogMode = FogMode::Linear;
  Color fogColor;
  Vector4 fogParams;  ///< start, end, density, 0
  /// Whether a shadow-caster pass filled the shadow map this frame.
  bool shadows = false;
  /// World space to the shadow map's clip space (the caster pass's view-projection).
  Matrix4x4 shadowMatrix;
  /// How dark shadows are: 0 none, 1 no direct light at all.
  float shadowStrength = 0.0f;
  float time = 0.0f;  ///< seconds since start-up, for animated shaders
};

struct RenderFrame {
  int screenWidth = 0;
  int screenHeight = 0;
  FrameLighting lighting;
  std::vector<RenderPass> passes;
  std::vector<DrawCommand> draws;
  std::vector<InstanceData> instances;
  std::vector<BoneMatrix> bones;
  std::vector<DynamicVertex> vertices;
  std::vector<std::uint32_t> indices;

  /// Empties every list and keeps their capacity.
  void Clear();
};

}  // namespace engine
