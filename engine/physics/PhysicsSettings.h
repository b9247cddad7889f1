#pragma once
// engine::PhysicsSettings — layer names, collision matrix and stepping of a physics world, as
// read from "Settings/physics.yaml" in the content directory (the file's format is described in
// its opening comment) or built in code.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Vector3.h"
#include "engine/physics/CollisionMatrix.h"

namespace engine {

struct PhysicsSettings {
  /// Names of layers 0..31 ("" for an unused layer). Empty by default.
  std::array<std::string, CollisionMatrix::kLayerCount> layerNames;
  CollisionMatrix collisionMatrix;
  /// m/s².
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  /// Longest internal sub-step, seconds, usually 1/60.
  float fixedTimeStep = 1.0f / 60.0f;
  /// Most sub-steps one Step may take; the rest of a longer frame is dropped.
  int maxSubSteps = 8;

  /// The largest settings file read.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

  /// Parses settings text with the guarded YAML reader. ResourceError (a std::runtime_error)
  /// "<fileName>:<line>:<column>: <problem>" on bad input.
  static PhysicsSettings Parse(std::string_view text, const std::string& fileName);
  /// Reads and parses `file` (at most kMaxFileBytes) and registers its layer names with
  /// engine::Layers. std::runtime_error naming the file on any failure.
  static PhysicsSettings Load(const std::filesystem::path& file);
  /// Load(Paths::ContentDirectory() / "Settings/physics.yaml").
  static PhysicsSettings LoadDefault();

  /// Writes the 32 names into engine::Layers ("" makes a layer unnamed).
  void RegisterLayerNames() const;
};

}  // namespace engine
