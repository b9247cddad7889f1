#pragma once
// Component and record types the resources tests load, clone and dump.

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace restest {

enum class Shape { Box, Sphere, Capsule };
ORVANE_ENUM_NAMES(Shape, {Shape::Box, "Box"}, {Shape::Sphere, "Sphere"}, {Shape::Capsule, "Capsule"})

/// An asset type known only by name to the resources module.
struct Material {
  std::string name;
};

struct Style {
  engine::Color color = engine::Color::White();
  float width = 1.0f;
  std::vector<int> steps;
  static void VisitFields(engine::FieldVisitor& v, Style& s) {
    v.Field("color", s.color);
    v.Field("width", s.width);
    v.Field("steps", s.steps);
  }
};

/// Records what it saw when the engine woke it, to check that fields are set before Awake.
struct Probe : engine::Component {
  int value = 0;
  engine::ObjectRef other;
  engine::ComponentRef<Probe> peer;
  int valueAtAwake = -1;
  int awakeCount = 0;
  int enableCount = 0;

  static void VisitFields(engine::FieldVisitor& v, Probe& c) {
    v.Field("value", c.value);
    v.Field("other", c.other);
    v.Field("peer", c.peer);
  }

 protected:
  void Awake() override {
    valueAtAwake = value;
    ++awakeCount;
  }
  void OnEnable() override { ++enableCount; }
};

/// One field of every kind.
struct Everything : engine::Component {
  int i = 0;
  unsigned char small = 0;
  long long big = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s;
  Shape shape = Shape::Box;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Color color;
  engine::Quaternion q;
  std::vector<float> list;
  std::vector<std::string> names;
  std::vector<bool> flags;
  Style style;
  std::vector<Style> styles;
  engine::ObjectRef target;
  std::vector<engine::ObjectRef> targets;
  engine::ComponentRef<Probe> probe;
  engine::AssetRef<Material> material;
  engine::TemplateRef next;

  static void VisitFields(engine::FieldVisitor& v, Everything& c) {
    v.Field("i", c.i);
    v.Field("small", c.small);
    v.Field("big", c.big);
    v.Field("f", c.f);
    v.Field("d", c.d);
    v.Field("b", c.b);
    v.Field("s", c.s);
    v.Field("shape", c.shape);
    v.Field("v2", c.v2);
    v.Field("v3", c.v3);
    v.Field("v4", c.v4);
    v.Field("color", c.color);
    v.Field("q", c.q);
    v.Field("list", c.list);
    v.Field("names", c.names);
    v.Field("flags", c.flags);
    v.Field("style", c.style);
    v.Field("styles", c.styles);
    v.Field("target", c.target);
    v.Field("targets", c.targets);
    v.Field("probe", c.probe);
    v.Field("material", c.material);
    v.Field("next", c.next);
  }
};

/// A derived component that extends its base's field list.
struct SpecialProbe : Probe {
  float extra = 0;
  static void VisitFields(engine::FieldVisitor& v, SpecialProbe& c) {
    Probe::VisitFields(v, c);
    v.Field("extra", c.extra);
  }
};

/// Never registered.
struct Stranger : engine::Component {};

/// Derives `twice` from `value` once loaded or copied, and counts how often it was asked to.
struct Doubler : engine::Component {
  int value = 0;
  engine::ComponentRef<Probe> probe;
  int twice = 0;
  int probeValueSeen = -1;
  int afterLoads = 0;
  const Doubler* copiedFrom = nullptr;
  static void VisitFields(engine::FieldVisitor& v, Doubler& c) {
    v.Field("value", c.value);
    v.Field("probe", c.probe);
  }
  static void AfterLoad(Doubler& c) {
    if (c.value < 0) throw std::invalid_argument("value " + std::to_string(c.value) + " is negative");
    c.twice = 2 * c.value;
    c.probeValueSeen = c.probe ? c.probe->value : -1;
    ++c.afterLoads;
  }
  static void AfterCopy(Doubler& copy, const Doubler& original) { copy.copiedFrom = &original; }
};

/// A transform subclass that keeps a derived value (area) behind a setter, and one field
/// (height) that is not stored but read from the local position, as a UI rectangle's anchored
/// position is.
class BoxTransform final : public engine::Transform {
 public:
  struct Fields {
    engine::Vector2 size{1.0f, 1.0f};
    float height = 0.0f;
    static void VisitFields(engine::FieldVisitor& v, Fields& f) {
      v.Field("size", f.size);
      v.Field("height", f.height);
    }
  };
  static Fields ReadFields(const BoxTransform& t) { return {t.size_, t.localPosition().y}; }
  static void ApplyFields(BoxTransform& t, const Fields& f) {
    t.SetSize(f.size);
    engine::Vector3 p = t.localPosition();
    p.y = f.height;
    t.SetLocalPosition(p);
  }

  engine::Vector2 size() const { return size_; }
  float area() const { return area_; }
  void SetSize(engine::Vector2 s) {
    size_ = s;
    area_ = s.x * s.y;
  }

 private:
  engine::Vector2 size_{1.0f, 1.0f};
  float area_ = 1.0f;
};

/// A transform type whose fields (wrongly) hold a reference.
class LinkTransform final : public engine::Transform {
 public:
  struct Fields {
    engine::ObjectRef target;
    static void VisitFields(engine::FieldVisitor& v, Fields& f) { v.Field("target", f.target); }
  };
  static Fields ReadFields(const LinkTransform&) { return {}; }
  static void ApplyFields(LinkTransform&, const Fields&) {}
};

/// A transform subclass that is never registered.
class StrangeTransform final : public engine::Transform {};

inline void RegisterTestComponents(engine::ComponentRegistry& registry) {
  registry.Add<Probe>("Probe");
  registry.Add<SpecialProbe>("SpecialProbe");
  registry.Add<Everything>("Everything");
  registry.Add<Doubler>("Doubler");
  registry.AddTransform<BoxTransform>("BoxTransform");
  registry.AddTransform<LinkTransform>("LinkTransform");
}

}  // namespace restest
