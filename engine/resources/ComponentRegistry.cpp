/*
 * Checks and stores component and transform types for look-up by name or by C++ type. Both kinds
 * go through the same steps: reject an empty or taken name and a taken type, run the field visit
 * over a sample through SchemaVisitor, then store and index the entry. The vectors own the
 * entries, and the maps hold plain pointers to them. The checks come before the first insertion,
 * so a rejected type leaves the registry as it was.
 */
#include "engine/resources/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

// Records the declared fields of a sample object to check them.
class SchemaVisitor final : public FieldVisitor {
 public:
  // end_ is computed from begin_, so begin_ must stay declared before it.
  SchemaVisitor(std::string type, const void* begin, std::size_t size)
      : type_(std::move(type)), begin_(static_cast<const char*>(begin)), end_(begin_ + size) {}

  std::vector<std::string> names;

 protected:
  void Visit(std::string_view name, FieldRef field) override {
    const auto* at = static_cast<const char*>(field.address);
    if (name.empty()) throw std::logic_error(type_ + " declares a field with an empty name");
    if (name == "enabled") {
      throw std::logic_error(type_ + " declares a field \"enabled\": that key is Component::enabled");
    }
    if (std::find(names.begin(), names.end(), name) != names.end()) {
      throw std::logic_error(type_ + " declares the field \"" + std::string(name) + "\" twice");
    }
    // std::less gives a total order even for pointers into different objects, which the built-in <
    // does not promise. For a 16-byte sample, offsets 0 to 15 pass and 16 fails.
    if (std::less<const char*>{}(at, begin_) || !std::less<const char*>{}(at, end_)) {
      throw std::logic_error(type_ + ": field \"" + std::string(name) +
                             "\" is not a member of the visited object");
    }
    names.emplace_back(name);
  }

 private:
  std::string type_;
  const char* begin_;
  const char* end_;
};

// __cxa_demangle returns a malloc'ed buffer, so it is copied and then released with free, which
// accepts null. If demangling fails, the raw name is returned.
std::string Demangle(const char* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && readable != nullptr ? readable : name;
  std::free(readable);
  return result;
}

}  // namespace

void ComponentRegistry::AddType(ComponentType type, Component& sample, const void* begin, std::size_t size) {
  if (type.name.empty()) throw std::logic_error("A component type needs a name");
  if (Find(type.name) != nullptr) throw std::logic_error("Component type \"" + type.name + "\" is registered twice");
  if (Find(type.type) != nullptr) {
    throw std::logic_error("Component " + Demangle(type.type.name()) + " is already registered as \"" +
                           Find(type.type)->name + "\"");
  }
  SchemaVisitor schema("Component " + type.name, begin, size);
  type.visit(schema, sample);
  type.fields = std::move(schema.names);
  types_.push_back(std::make_unique<ComponentType>(std::move(type)));
  // The entry sits on the heap, so this pointer stays valid when types_ grows and moves its
  // unique_ptrs.
  const ComponentType* added = types_.back().get();
  byName_.emplace(added->name, added);
  byType_.emplace(added->type, added);
}

void ComponentRegistry::AddTransformType(TransformType type, void* sampleFields, VisitFieldsFn visit,
                                         std::size_t size) {
  if (type.name.empty()) throw std::logic_error("A transform type needs a name");
  if (FindTransform(type.name) != nullptr) {
    throw std::logic_error("Transform type \"" + type.name + "\" is registered twice");
  }
  if (const TransformType* taken = FindTransform(type.type)) {
    throw std::logic_error("Transform " + Demangle(type.type.name()) + " is already registered as \"" + taken->name +
                           "\"");
  }
  // The sample here is the proxy Fields struct, not the transform, so field addresses are checked
  // against that struct's size.
  SchemaVisitor schema("Transform type " + type.name, sampleFields, size);
  visit(schema, sampleFields);
  type.fields = std::move(schema.names);
  transformTypes_.push_back(std::make_unique<TransformType>(std::move(type)));
  const TransformType* added = transformTypes_.back().get();
  transformsByName_.emplace(added->name, added);
  transformsByType_.emplace(added->type, added);
}

const TransformType* ComponentRegistry::FindTransform(std::string_view name) const {
  const auto it = transformsByName_.find(name);
  return it != transformsByName_.end() ? it->second : nullptr;
}

const TransformType* ComponentRegistry::FindTransform(std::type_index type) const {
  const auto it = transformsByType_.find(type);
  return it != transformsByType_.end() ? it->second : nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it != byName_.end() ? it->second : nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  const auto it = byType_.find(type);
  return it != byType_.end() ? it->second : nullptr;
}

// Matches the exact type only: an unregistered subclass of a registered type gets its own C++
// name.
std::string ComponentRegistry::NameOf(std::type_index type) const {
  if (const ComponentType* t = Find(type)) return t->name;
  if (const TransformType* t = FindTransform(type)) return t->name;
  return Demangle(type.name());
}

}  // namespace engine
