/*
 * Turns a live object tree into YAML text by a depth-first walk. DumpHierarchy makes one Dumper
 * over a string it owns; Object writes an object's own lines, then its components, then calls
 * itself for each child with a deeper indent. Values go through a DumpContext that appends to the
 * same string, so the order of calls is the order of the output.
 */
#include "engine/resources/HierarchyDump.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldContext.h"
#include "engine/resources/FieldKinds.h"

namespace engine {
namespace {

// Packs a component and its type behind one address, because Record hands its callback a single
// void pointer.
struct TypedComponent {
  const ComponentType* type;
  Component* component;
};

void VisitTypedComponent(FieldVisitor& visitor, void* object) {
  auto* typed = static_cast<TypedComponent*>(object);
  typed->type->visit(visitor, *typed->component);
}

class Dumper {
 public:
  Dumper(const ComponentRegistry& registry, const GameObject& root, std::string& out)
      : registry_(registry), root_(root), out_(out) {}

  // Writes one object; `first` prefixes its first line ("" or "- "), `indent` the others.
  void Object(const GameObject& object, const std::string& first, const std::string& indent) {
    DumpContext values(out_, &object, &root_);
    out_ += first + "name: ";
    values.String(object.name());
    out_ += "\n" + indent + "layer: ";
    const std::string& layerName = Layers::LayerToName(object.layer());
    // A layer without a name is written as its number, so the line still has a value.
    if (layerName.empty()) {
      values.Integer(object.layer());
    } else {
      values.String(layerName);
    }
    out_ += "\n" + indent + "active: ";
    values.Bool(object.activeSelf());
    const Transform& t = object.transform();
    out_ += "\n" + indent + "position: ";
    FieldTraits<Vector3>::Dump(t.localPosition(), values);
    out_ += "\n" + indent + "rotation: ";
    FieldTraits<Quaternion>::Dump(t.localRotation(), values);
    out_ += "\n" + indent + "scale: ";
    FieldTraits<Vector3>::Dump(t.localScale(), values);
    out_ += '\n';
    // typeid on the reference gives the dynamic type. A plain Transform is already complete with
    // the three lines above; a derived one has fields of its own to add.
    if (typeid(t) != typeid(Transform)) {
      if (const TransformType* type = registry_.FindTransform(typeid(t))) {
        out_ += indent + "transform: {" + type->name + ": ";
        type->dump(t, values);
        out_ += "}\n";
      } else {
        out_ += indent + "# transform " + registry_.NameOf(typeid(t)) + " (not registered)\n";
      }
    }

    const auto& components = object.components();
    // The transform is itself in this list and is skipped below, so a size of 1 means there is
    // nothing to write.
    if (components.size() > 1) {
      out_ += indent + "components:\n";
      for (const auto& owned : components) {
        Component& c = *owned;
        if (&c == &t) continue;
        const ComponentType* type = registry_.Find(c);
        if (type == nullptr) {
          out_ += indent + "  # " + registry_.NameOf(typeid(c)) + " (not registered)\n";
          continue;
        }
        out_ += indent + "  - " + type->name + ": ";
        if (!c.enabled()) {
          // Fold "enabled" into the field map: "{enabled: false, speed: 3}".
          std::string fields;
          DumpContext record(fields, &object, &root_);
          TypedComponent typed{type, &c};
          record.Record(&typed, &VisitTypedComponent);
          // An empty record is "{}", two characters. Otherwise substr(1) drops the opening brace:
          // "{speed: 3}" becomes "{enabled: false, speed: 3}".
          out_ += fields.size() > 2 ? "{enabled: false, " + fields.substr(1) : "{enabled: false}";
        } else {
          TypedComponent typed{type, &c};
          values.Record(&typed, &VisitTypedComponent);
        }
        out_ += '\n';
      }
    }
    if (t.childCount() > 0) {
      out_ += indent + "children:\n";
      // The two prefixes have equal width, so a child's later lines align with its name: under the
      // root, "  - name:" is followed by "    layer:".
      for (const Transform* child : t.children()) Object(child->gameObject(), indent + "  - ", indent + "    ");
    }
  }

 private:
  const ComponentRegistry& registry_;
  const GameObject& root_;
  std::string& out_;
};

}  // namespace

std::string DumpHierarchy(const GameObject& root, const ComponentRegistry& registry) {
  std::string out;
  Dumper(registry, root, out).Object(root, "", "");
  return out;
}

}  // namespace engine
