/*
 * Changes and compares a small list of shader values that holds at most one entry per id, a rule
 * Set keeps and SameValues relies on.
 */
#include "engine/render/PropertySheet.h"

#include <algorithm>

namespace engine {

void PropertySheet::Set(ShaderPropertyId id, PropertyKind kind, const Vector4& v, const Texture* t) {
  // Counts even when the same value is set again, so a new version does not prove a difference;
  // SameValues does the real comparison.
  ++version_;
  for (PropertyValue& p : values_) {
    if (p.id == id) {
      p.kind = kind;
      p.value = v;
      p.texture = t;
      return;
    }
  }
  values_.push_back({id, kind, v, t});
}

void PropertySheet::Remove(ShaderPropertyId id) {
  std::erase_if(values_, [id](const PropertyValue& p) { return p.id == id; });
  ++version_;
}

bool PropertySheet::SameValues(const PropertySheet& other) const {
  if (values_.size() != other.values_.size()) return false;
  for (const PropertyValue& p : values_) {
    // Order does not matter. With equal sizes and unique ids, finding each entry in the other
    // sheet is enough; no check the other way is needed.
    const PropertyValue* q = other.Find(p.id);
    if (q == nullptr || q->kind != p.kind || !(q->value == p.value) || q->texture != p.texture) return false;
  }
  return true;
}

}  // namespace engine
