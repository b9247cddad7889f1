#pragma once
// The description chargen reads (runner.yaml): a character's body as smooth unions of rounded
// shapes, its skeleton in the bind pose and its animation clips. Everything is in the engine's
// space (X right, Y up, Z forward, metres); the writer mirrors it into glTF's right-handed one.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

namespace chargen {

/// One rounded primitive of a surface: an ellipsoid (centre, radii) or a capsule (from, to,
/// radius).
struct Shape {
  enum class Kind { Ellipsoid, Capsule };
  Kind kind = Kind::Ellipsoid;
  engine::Vector3 centre;
  engine::Vector3 radii{1, 1, 1};
  engine::Vector3 from;
  engine::Vector3 to;
  float radius = 0.1f;
};

/// A region of a surface painted in another vertex colour: the points within `radii` of
/// `centre` (an ellipsoid), blended over `soft` of its normalised radius.
struct Spot {
  engine::Vector3 centre;
  engine::Vector3 radii{0.1f, 0.1f, 0.1f};
  engine::Color color = engine::Color::White();
  float soft = 0.2f;
};

/// One closed surface: a sub-mesh drawn with the material `material`. Its shapes melt into one
/// another over `blend` metres; the surface is found on a grid of `cell` metres.
struct Surface {
  std::string material;
  engine::Color color = engine::Color::White();
  float blend = 0.05f;
  float cell = 0.02f;
  std::vector<Shape> shapes;
  std::vector<Spot> spots;
  /// Bones the surface is skinned to; empty: every bone, weighted by distance.
  std::vector<std::string> bones;
};

/// A bone of the skinned skeleton in its bind pose (no rotation): `head` is where it turns,
/// `tail` where its reach ends (used for the skin weights).
struct Bone {
  std::string name;
  std::string parent;  ///< empty for the root
  engine::Vector3 head;
  engine::Vector3 tail;
};

/// One key of a bone in a clip: a rotation (Euler degrees, applied Z, X, Y) and an offset from
/// the bind position, at `time` seconds.
struct Key {
  float time = 0.0f;
  engine::Vector3 rotation;
  engine::Vector3 offset;
};

/// The keys of one bone in a clip, in time order; `offsets` is false when no key moves it.
struct Track {
  std::string bone;
  std::vector<Key> keys;
  bool offsets = false;
};

struct Clip {
  std::string name;
  float length = 1.0f;
  std::vector<Track> tracks;
};

struct Description {
  std::string output;           ///< path of the model below the output folder, without ".glb"
  std::string bonesRoot;        ///< the object holding the skinned skeleton ("Bones")
  std::string referencePrefix;  ///< prefix of the animated copy ("Ref.")
  std::string meshName;         ///< the skinned mesh and its object ("Body")
  std::vector<Surface> surfaces;
  std::vector<Bone> bones;  ///< parents before children
  std::vector<Clip> clips;
};

/// Reads and checks the description; std::runtime_error "file:line:column: problem" otherwise.
Description LoadDescription(const std::string& file);

}  // namespace chargen
