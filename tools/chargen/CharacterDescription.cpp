/*
 * Reads a YAML character description into a Description and rejects bad input at the node that
 * holds it. Small helpers check the form and range of single values, and the section parsers are
 * built from them. LoadDescription runs the parsers in file-independent order: the mesh and bones
 * root names come before the bones, which are checked against them. Surfaces and clips name bones
 * too, and those names are looked up only once the full set of bone names is known. The callers of
 * Fail rely on it not returning, since they go on to use the value they have just checked.
 */
#include "tools/chargen/CharacterDescription.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"

namespace chargen {
namespace {

using engine::YamlNode;

// The error is raised on the map, as a missing key has no node of its own to point at.
const YamlNode Required(const YamlNode& map, const char* key) {
  const YamlNode node = map.Find(key);
  if (!node) map.Fail(std::string("missing \"") + key + "\"");
  return node;
}

// Both limits are inclusive and are compared in double, before the value is narrowed to float.
float Number(const YamlNode& node, double min, double max) {
  if (!node.IsScalar()) node.Fail("expected a number, got " + node.Describe());
  const std::string text(node.Scalar());
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "12abc", which from_chars would read as 12. It
  // also parses "inf" and "nan", hence the isfinite test.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    node.Fail("expected a number, got " + node.Describe());
  if (value < min || value > max) {
    std::ostringstream range;
    range << "the value " << value << " is outside " << min << " .. " << max;
    node.Fail(range.str());
  }
  return static_cast<float>(value);
}

// An absent key gives the fallback as it is, without checking it against the range.
float Number(const YamlNode& map, const char* key, float fallback, double min, double max) {
  const YamlNode node = map.Find(key);
  return node ? Number(node, min, max) : fallback;
}

// The same limits hold for each of the three components; the defaults suit positions in metres.
engine::Vector3 Vector(const YamlNode& node, double min = -10.0, double max = 10.0) {
  if (!node.IsSequence() || node.size() != 3) node.Fail("expected [x, y, z], got " + node.Describe());
  return {Number(node[0], min, max), Number(node[1], min, max), Number(node[2], min, max)};
}

engine::Vector3 Rotation(const YamlNode& node) { return Vector(node, -360.0, 360.0); }

// With three components the alpha stays what Color sets by default.
engine::Color ColorOf(const YamlNode& node) {
  if (!node.IsSequence() || (node.size() != 3 && node.size() != 4)) node.Fail("expected [r, g, b] or [r, g, b, a], got " + node.Describe());
  engine::Color c{Number(node[0], 0, 1), Number(node[1], 0, 1), Number(node[2], 0, 1)};
  if (node.size() == 4) c.a = Number(node[3], 0, 1);
  return c;
}

std::string Name(const YamlNode& node) {
  if (!node.IsScalar() || node.Scalar().empty()) node.Fail("expected a name, got " + node.Describe());
  const std::string name(node.Scalar());
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) node.Fail("a name is letters, digits, '.', '_' and '-', got " + node.Describe());
  }
  return name;
}

// Accepts a relative path such as "Models/runner.v2". A dot may not come first or follow a slash
// or another dot, so "Models/../x" fails at its first dot and the path cannot climb out of the
// output folder.
std::string OutputPath(const YamlNode& node) {
  const std::string path = std::string(node.Scalar());
  bool ok = !path.empty() && path.front() != '/' && path.back() != '/';
  // Stopping at the first bad character also makes path[i + 1] valid: the loop is entered only if
  // the last character is not a slash, so a slash has a character after it.
  for (std::size_t i = 0; ok && i < path.size(); ++i) {
    const char c = path[i];
    ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
         (c == '/' && path[i + 1] != '/') || (c == '.' && i > 0 && path[i - 1] != '/' && path[i - 1] != '.');
  }
  if (!node.IsScalar() || !ok) node.Fail("an output path is folders and a name separated by '/', got " + node.Describe());
  return path;
}

// Items are parsed in list order, which the bone parser in LoadDescription depends on. An empty
// list fails, so code using the result may call front() and back().
template <typename T, typename F>
std::vector<T> List(const YamlNode& node, F&& parse) {
  if (!node.IsSequence() || node.size() == 0) node.Fail("expected a non-empty list, got " + node.Describe());
  std::vector<T> out;
  for (std::size_t i = 0; i < node.size(); ++i) out.push_back(parse(node[i]));
  return out;
}

// The key that is present picks the kind. Checking the keys of the outer map as well rejects a
// shape that gives both an ellipsoid and a capsule.
Shape ParseShape(const YamlNode& node) {
  Shape s;
  if (const YamlNode e = node.Find("ellipsoid")) {
    node.RequireOnlyKeys({"ellipsoid"});
    e.RequireOnlyKeys({"centre", "radii"});
    s.kind = Shape::Kind::Ellipsoid;
    s.centre = Vector(Required(e, "centre"));
    s.radii = Vector(Required(e, "radii"), 0.005, 5.0);
  } else if (const YamlNode c = node.Find("capsule")) {
    node.RequireOnlyKeys({"capsule"});
    c.RequireOnlyKeys({"from", "to", "radius"});
    s.kind = Shape::Kind::Capsule;
    s.from = Vector(Required(c, "from"));
    s.to = Vector(Required(c, "to"));
    s.radius = Number(Required(c, "radius"), 0.005, 5.0);
  } else {
    node.Fail("a shape is {ellipsoid: {centre, radii}} or {capsule: {from, to, radius}}");
  }
  return s;
}

Spot ParseSpot(const YamlNode& node) {
  node.RequireOnlyKeys({"centre", "radii", "color", "soft"});
  Spot s;
  s.centre = Vector(Required(node, "centre"));
  s.radii = Vector(Required(node, "radii"), 0.001, 5.0);
  s.color = ColorOf(Required(node, "color"));
  s.soft = Number(node, "soft", s.soft, 0.0, 1.0);
  return s;
}

Surface ParseSurface(const YamlNode& node) {
  node.RequireOnlyKeys({"material", "color", "blend", "cell", "shapes", "spots", "bones"});
  Surface s;
  s.material = Name(Required(node, "material"));
  if (const YamlNode c = node.Find("color")) s.color = ColorOf(c);
  // Passing the field itself as the fallback keeps the default declared in the struct, here 0.05,
  // in one place.
  s.blend = Number(node, "blend", s.blend, 0.0, 1.0);
  s.cell = Number(node, "cell", s.cell, 0.004, 0.2);
  s.shapes = List<Shape>(Required(node, "shapes"), ParseShape);
  if (const YamlNode spots = node.Find("spots")) s.spots = List<Spot>(spots, ParseSpot);
  // Only the spelling of the names is checked here; LoadDescription looks them up after reading
  // the bones.
  if (const YamlNode bones = node.Find("bones")) s.bones = List<std::string>(bones, Name);
  return s;
}

Track ParseTrack(const YamlNode& bone, const YamlNode& keys, float length) {
  Track t;
  t.bone = Name(bone);
  t.keys = List<Key>(keys, [&](const YamlNode& k) {
    k.RequireOnlyKeys({"time", "rotation", "offset"});
    Key key;
    // The small tolerance allows for rounding of the length: 0.7 as a float is about 0.69999999,
    // so a key at 0.7 would otherwise be out of range. The minimum then keeps the time from
    // passing the clip's end.
    key.time = std::min(Number(Required(k, "time"), 0.0, static_cast<double>(length) + 1e-6), length);
    if (const YamlNode r = k.Find("rotation")) key.rotation = Rotation(r);
    if (const YamlNode o = k.Find("offset")) {
      key.offset = Vector(o, -2.0, 2.0);
      // One key with an offset is enough, even a zero one; the writer then emits translations for
      // the whole track.
      t.offsets = true;
    }
    return key;
  });
  // Times are compared after the clamp to the clip's length, and equal times fail too. The error
  // points at the later key.
  for (std::size_t i = 1; i < t.keys.size(); ++i) {
    if (t.keys[i].time <= t.keys[i - 1].time) keys[i].Find("time").Fail("key times must rise");
  }
  return t;
}

// The caller passes the same set for every clip, which is how a repeated name is noticed.
Clip ParseClip(const YamlNode& node, std::set<std::string>& names) {
  node.RequireOnlyKeys({"name", "length", "bones"});
  Clip c;
  const YamlNode name = Required(node, "name");
  c.name = Name(name);
  if (!names.insert(c.name).second) name.Fail("the clip \"" + c.name + "\" is described twice");
  c.length = Number(Required(node, "length"), 0.01, 60.0);
  const YamlNode bones = Required(node, "bones");
  if (!bones.IsMap() || bones.size() == 0) bones.Fail("expected a map from bone names to keys, got " + bones.Describe());
  // Tracks keep the order of the map, so track t belongs to KeyAt(t); LoadDescription uses this to
  // point at an unknown bone.
  for (std::size_t i = 0; i < bones.size(); ++i) c.tracks.push_back(ParseTrack(bones.KeyAt(i), bones.ValueAt(i), c.length));
  return c;
}

}  // namespace

Description LoadDescription(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file + ": cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    const engine::YamlDocument doc = engine::YamlDocument::Parse(text.str(), file);
    const YamlNode root = doc.root();
    root.RequireOnlyKeys({"output", "mesh", "bonesRoot", "referencePrefix", "surfaces", "bones", "clips"});
    Description d;
    d.output = OutputPath(Required(root, "output"));
    d.meshName = Name(Required(root, "mesh"));
    d.bonesRoot = Name(Required(root, "bonesRoot"));
    d.referencePrefix = Name(Required(root, "referencePrefix"));
    d.surfaces = List<Surface>(Required(root, "surfaces"), ParseSurface);

    const YamlNode bones = Required(root, "bones");
    std::set<std::string> boneNames;
    // Each name is added only after its parent has been looked up. A parent must therefore come
    // earlier in the list, a bone cannot be its own parent and cycles are impossible.
    d.bones = List<Bone>(bones, [&](const YamlNode& node) {
      node.RequireOnlyKeys({"name", "parent", "head", "tail"});
      Bone b;
      const YamlNode name = Required(node, "name");
      b.name = Name(name);
      if (b.name == d.bonesRoot || b.name == d.meshName) name.Fail("a bone cannot be named like the bones root or the mesh");
      // A missing or null parent leaves the field empty, which marks a root.
      if (const YamlNode p = node.Find("parent"); p && !p.IsNull()) {
        b.parent = Name(p);
        if (!boneNames.contains(b.parent)) p.Fail("the parent \"" + b.parent + "\" is not a bone described before this one");
      }
      if (!boneNames.insert(b.name).second) name.Fail("the bone \"" + b.name + "\" is described twice");
      b.head = Vector(Required(node, "head"));
      b.tail = Vector(Required(node, "tail"));
      return b;
    });
    // Skin weights store bone indices in eight bits, so this limit also keeps them in range.
    if (d.bones.size() > 64) bones.Fail("at most 64 bones can be skinned");
    // The surfaces were parsed before the bones, so their bone names can be resolved only now.
    // Indices match the YAML lists, which lets the error point at the exact entry.
    for (std::size_t i = 0; i < d.surfaces.size(); ++i) {
      for (std::size_t b = 0; b < d.surfaces[i].bones.size(); ++b) {
        if (!boneNames.contains(d.surfaces[i].bones[b]))
          root.Find("surfaces")[i].Find("bones")[b].Fail("no bone named \"" + d.surfaces[i].bones[b] + "\"");
      }
    }

    // Clips are optional; without the key the list stays empty.
    if (const YamlNode clips = root.Find("clips")) {
      std::set<std::string> clipNames;
      d.clips = List<Clip>(clips, [&](const YamlNode& node) { return ParseClip(node, clipNames); });
      for (std::size_t c = 0; c < d.clips.size(); ++c) {
        const YamlNode trackNodes = clips[c].Find("bones");
        for (std::size_t t = 0; t < d.clips[c].tracks.size(); ++t) {
          if (!boneNames.contains(d.clips[c].tracks[t].bone))
            trackNodes.KeyAt(t).Fail("no bone named \"" + d.clips[c].tracks[t].bone + "\"");
        }
      }
    }
    return d;
  } catch (const engine::ResourceError& e) {
    // Callers get one exception type for unreadable and for invalid files, with the message
    // unchanged.
    throw std::runtime_error(e.what());
  }
}

}  // namespace chargen
