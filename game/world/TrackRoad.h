#pragma once
// Orvane::Application::Entities::TrackRoad — the road under the track: a mesh extruded along
// the stitched path, wide enough for the runner's whole steering range, with raised kerbs on
// both edges and UVs along its length, and a mesh collider on the "Ground" layer. The road is
// made in chunks (children "Road.0", "Road.1", ... of the road's object) so that each can be
// culled on its own; Build replaces any earlier chunks.
//
// Template fields (on the main path's object):
//
//   - Orvane.Application.Entities.TrackRoad:
//       material: Road          # its vertex colours paint the asphalt, the centre dashes, the kerbs
//       halfWidth: 3.6          # metres from the centre line to each kerb
//       kerbWidth: 0.4
//       kerbHeight: 0.12
//       depth: 0.8              # the sides reach this far below the surface
//       chunkLength: 40
//       step: 1                 # metres between cross-sections

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/resources/Fields.h"

namespace engine {
class GameObject;
class VertexPath;
}  // namespace engine

namespace Orvane::Application::Entities {

class TrackRoad : public engine::Component {
 public:
  engine::AssetRef<engine::Material> material;
  float halfWidth = 3.6f;
  float kerbWidth = 0.4f;
  float kerbHeight = 0.12f;
  float depth = 0.8f;
  float chunkLength = 40.0f;
  float step = 1.0f;

  /// Builds the road along `path` (world space) under this component's object, which must sit
  /// at the world origin without rotation or scale.
  void Build(const engine::VertexPath& path);
  /// The chunks made by the last Build.
  const std::vector<engine::GameObject*>& chunks() const { return chunks_; }

  static void VisitFields(engine::FieldVisitor& v, TrackRoad& r);
  /// Refuses sizes that make no road (std::invalid_argument naming the field).
  static void AfterLoad(TrackRoad& r);

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  void BuildChunk(const engine::VertexPath& path, float from, float to, int index);
  std::vector<engine::GameObject*> chunks_;
};

}  // namespace Orvane::Application::Entities
