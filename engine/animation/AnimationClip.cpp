/*
 * Reads animation clips from YAML and evaluates them. ParseClip checks the document and hands the
 * curves from ParseCurve to the AnimationClip constructor, which settles the final length. At play
 * time a caller first maps its running time into the clip with WrapTime, then passes the result to
 * each curve's Evaluate. The parsing code relies on Fail not returning, since the lines after a
 * check use the value just verified.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "engine/core/Quaternion.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlDocument.h"

namespace engine {
namespace {

Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

// Normalised lerp along the shorter arc: close to a slerp for the small steps between keys.
Vector4 RotationLerp(const Vector4& a, Vector4 b, float t) {
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
  Vector4 q = Lerp(a, b, t);
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  return n > 0.0f ? Vector4{q.x / n, q.y / n, q.z / n, q.w / n} : a;
}

}  // namespace

Vector4 AnimationCurve::Evaluate(float time) const {
  if (times.empty()) return {};
  // Outside its keys a curve holds the nearest one. These two returns also ensure that the search
  // below has a key on either side, so i - 1 and i are valid.
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  const auto next = std::upper_bound(times.begin(), times.end(), time);
  const std::size_t i = static_cast<std::size_t>(next - times.begin());
  const float t0 = times[i - 1], t1 = times[i];
  // With keys at 0, 1 and 3, time 2 gives i = 2 and t = (2 - 1) / (3 - 1) = 0.5.
  float t = t1 > t0 ? (time - t0) / (t1 - t0) : 1.0f;
  // t = 0 holds the earlier key until the next one's time, where upper_bound moves on.
  if (interpolation == Interpolation::Step) t = 0.0f;
  // Eases out of one key and into the next: t = 0.25 becomes 0.0625 * 2.5 = 0.156.
  if (interpolation == Interpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
  return property == CurveProperty::LocalRotation ? RotationLerp(values[i - 1], values[i], t) : Lerp(values[i - 1], values[i], t);
}

AnimationClip::AnimationClip(std::string name, float length, AnimationWrapMode wrap, std::vector<AnimationCurve> curves)
    : name_(std::move(name)), length_(length), wrap_(wrap), curves_(std::move(curves)) {
  for (const AnimationCurve& c : curves_) {
    if (c.times.size() != c.values.size() || c.times.empty())
      throw std::invalid_argument("clip \"" + name_ + "\": a curve of \"" + c.path + "\" needs as many values as key times, and one key at least");
    // The length grows to cover the last key: 0 with a last key at 2.5 becomes 2.5, while 4 stays
    // 4 and the curve holds its last value for the remainder.
    if (!c.times.empty()) length_ = std::max(length_, c.times.back());
  }
}

float AnimationClip::WrapTime(float time) const {
  // A clip whose only keys are at 0 can have no length, and fmod by zero would give NaN.
  if (length_ <= 0.0f) return 0.0f;
  switch (wrap_) {
    case AnimationWrapMode::Loop: {
      const float t = std::fmod(time, length_);
      // fmod keeps the sign of the time: with length 2, -0.5 stays -0.5 and is lifted to 1.5. A
      // time of exactly 2 maps to 0.
      return t < 0.0f ? t + length_ : t;
    }
    case AnimationWrapMode::PingPong: {
      // One period runs there and back: with length 2, time 3 gives 4 - 3 = 1 on the way back, and
      // -1 is lifted to 3 and also gives 1.
      float t = std::fmod(time, 2.0f * length_);
      if (t < 0.0f) t += 2.0f * length_;
      return t > length_ ? 2.0f * length_ - t : t;
    }
    case AnimationWrapMode::Once:
    case AnimationWrapMode::ClampForever: return std::clamp(time, 0.0f, length_);
  }
  return time;
}

// Descriptions -------------------------------------------------------------------------------

namespace {

float Number(const YamlNode& node) {
  if (!node.IsScalar()) node.Fail("expected a number, got " + node.Describe());
  const std::string text(node.Scalar());
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used, so "1.5s" is refused, and isfinite rejects the "inf" and "nan"
  // that from_chars accepts.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    node.Fail("expected a number, got " + node.Describe());
  return value;
}

Vector4 Value(const YamlNode& node, CurveProperty property) {
  const std::size_t want = property == CurveProperty::Float ? 1 : (property == CurveProperty::Color ? 4 : 3);
  if (property == CurveProperty::Float && node.IsScalar()) return {Number(node), 0, 0, 0};
  const bool colorOk = property == CurveProperty::Color && node.IsSequence() && node.size() == 3;
  if (!node.IsSequence() || (node.size() != want && !colorOk))
    node.Fail("expected " + std::string(want == 1 ? "a number" : want == 3 ? "[x, y, z]" : "[r, g, b] or [r, g, b, a]") + ", got " + node.Describe());
  // A colour without alpha becomes opaque: [1, 0.5, 0] gives 1, 0.5, 0, 1. For positions, scales
  // and rotations this w is replaced below.
  Vector4 v{Number(node[0]), Number(node[1]), Number(node[2]), node.size() > 3 ? Number(node[3]) : 1.0f};
  if (property == CurveProperty::LocalRotation) {
    // Files give rotations as Euler angles but curves store quaternions, so two keys a full turn
    // apart are the same rotation and produce no movement between them.
    const Quaternion q = Quaternion::Euler(v.x, v.y, v.z);
    v = {q.x, q.y, q.z, q.w};
  } else if (property != CurveProperty::Color) {
    v.w = 0.0f;
  }
  return v;
}

AnimationCurve ParseCurve(const YamlNode& node) {
  node.RequireOnlyKeys({"path", "property", "name", "interpolation", "keys"});
  AnimationCurve c;
  if (const YamlNode path = node.Find("path"); path && !path.IsNull()) c.path = std::string(path.Scalar());
  // A missing, null or "." path ends up empty, which AnimationBinding takes as the root object
  // itself.
  if (c.path == ".") c.path.clear();
  const YamlNode property = node.Find("property");
  if (!property) node.Fail("missing \"property\"");
  const std::string_view p = property.Scalar();
  if (p == "localPosition") c.property = CurveProperty::LocalPosition;
  else if (p == "localRotation") c.property = CurveProperty::LocalRotation;
  else if (p == "localScale") c.property = CurveProperty::LocalScale;
  else if (p == "color") c.property = CurveProperty::Color;
  else if (p == "float") c.property = CurveProperty::Float;
  else property.Fail("unknown property " + property.Describe() + "; expected localPosition, localRotation, localScale, color or float");
  const YamlNode name = node.Find("name");
  if (c.property == CurveProperty::Color || c.property == CurveProperty::Float) {
    if (!name || !name.IsScalar() || name.Scalar().empty()) node.Fail("a " + std::string(p) + " curve needs the renderer property's \"name\"");
    c.shaderPropertyName = std::string(name.Scalar());
    // The id is resolved once here, so binding and writing work with ids instead of names.
    c.shaderProperty = ShaderProperty::ToId(c.shaderPropertyName);
  } else if (name) {
    name.Fail("only color and float curves name a property");
  }
  if (const YamlNode i = node.Find("interpolation")) {
    const std::string_view s = i.Scalar();
    if (s == "linear") c.interpolation = Interpolation::Linear;
    else if (s == "smooth") c.interpolation = Interpolation::Smooth;
    else if (s == "step") c.interpolation = Interpolation::Step;
    else i.Fail("unknown interpolation " + i.Describe() + "; expected linear, smooth or step");
  }
  const YamlNode keys = node.Find("keys");
  if (!keys || !keys.IsSequence() || keys.size() == 0) node.Fail("expected \"keys\": a list of [time, value]");
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const YamlNode key = keys[k];
    if (!key.IsSequence() || key.size() != 2) key.Fail("a key is [time, value], got " + key.Describe());
    const float t = Number(key[0]);
    if (t < 0.0f) key[0].Fail("key times start at 0");
    // Equal times are refused too: Evaluate's binary search needs sorted keys, and it divides by
    // the gap between neighbours.
    if (!c.times.empty() && t <= c.times.back()) key[0].Fail("key times must rise");
    c.times.push_back(t);
    c.values.push_back(Value(key[1], c.property));
  }
  return c;
}

}  // namespace

AnimationClip ParseClip(std::string_view text, const std::string& fileName, std::string name) {
  const YamlDocument doc = YamlDocument::Parse(text, fileName);
  const YamlNode root = doc.root();
  root.RequireOnlyKeys({"length", "wrap", "curves"});
  // 0 stands for no length given; the constructor then raises it to the last key's time.
  float length = 0.0f;
  if (const YamlNode l = root.Find("length")) {
    length = Number(l);
    if (length <= 0.0f) l.Fail("a clip's length is positive");
  }
  AnimationWrapMode wrap = AnimationWrapMode::Once;
  if (const YamlNode w = root.Find("wrap")) {
    const std::string_view s = w.Scalar();
    if (s == "once") wrap = AnimationWrapMode::Once;
    else if (s == "loop") wrap = AnimationWrapMode::Loop;
    else if (s == "pingpong") wrap = AnimationWrapMode::PingPong;
    else if (s == "clampforever") wrap = AnimationWrapMode::ClampForever;
    else w.Fail("unknown wrap " + w.Describe() + "; expected once, loop, pingpong or clampforever");
  }
  const YamlNode curves = root.Find("curves");
  if (!curves || !curves.IsSequence() || curves.size() == 0) root.Fail("expected \"curves\": a list of curves");
  std::vector<AnimationCurve> list;
  for (std::size_t i = 0; i < curves.size(); ++i) list.push_back(ParseCurve(curves[i]));
  // Without this check the constructor would quietly stretch the clip: a written length of 2 with
  // a key at 2.5 would become 2.5.
  if (const YamlNode l = root.Find("length")) {
    for (const AnimationCurve& c : list) {
      if (c.times.back() > length) l.Fail("the clip is shorter than its last key");
    }
  }
  return AnimationClip(std::move(name), length, wrap, std::move(list));
}

}  // namespace engine
