#pragma once
// engine::MeshFilter — holds the mesh that the MeshRenderer of the same object draws.

#include <memory>

#include "engine/core/Component.h"

namespace engine {

class FieldVisitor;
class Mesh;

class MeshFilter final : public Component {
 public:
  /// The shared mesh (owned elsewhere; must outlive its use here), nullptr when none.
  Mesh* sharedMesh() const { return shared_; }
  void SetSharedMesh(Mesh* mesh) { shared_ = mesh; }
  /// This object's own copy of the shared mesh, made on first use (an empty mesh when none);
  /// edits to it change only this object.
  Mesh& mesh();

  /// The template fields (RenderComponents.cpp): mesh, the shared mesh (a copy shares it too;
  /// its own mesh is made on first use).
  static void VisitFields(FieldVisitor& visitor, MeshFilter& filter);

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  Mesh* shared_ = nullptr;
  std::unique_ptr<Mesh> own_;
};

}  // namespace engine
