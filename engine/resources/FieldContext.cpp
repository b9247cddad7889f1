/*
 * Runs the field visits that load a record from YAML, copy it between two objects or write it as
 * text. Each job hands its own FieldVisitor to the type's visit function, and the visitor calls
 * the field's load, copy or dump operation; nested records can come back through the same context.
 * LoadContext keeps the field path for error messages, CloneContext maps originals to clones and
 * must be sealed before it remaps, and DumpContext appends to one output string. The asset
 * resolver table is implemented here too.
 */
#include "engine/resources/FieldContext.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceError.h"

namespace engine {
namespace {

// Loads the fields of one record from the entries of a map.
class LoadVisitor final : public FieldVisitor {
 public:
  LoadVisitor(LoadContext& context, const YamlNode& map, std::vector<char>& used, std::vector<std::string_view>& names)
      : context_(context), map_(map), used_(used), names_(names) {}

 protected:
  void Visit(std::string_view name, FieldRef field) override {
    names_.push_back(name);
    const std::size_t count = map_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (map_.KeyAt(i).Scalar() != name) continue;
      // Marks the entry as claimed; LoadRecord reports those left at 0. A field with no matching
      // entry falls out of the loop and keeps its current value.
      used_[i] = 1;
      LoadContext::Scope scope(context_, name);
      field.ops->load(field.address, map_.ValueAt(i), context_);
      return;
    }
  }

 private:
  LoadContext& context_;
  const YamlNode& map_;
  std::vector<char>& used_;
  std::vector<std::string_view>& names_;
};

class CollectVisitor final : public FieldVisitor {
 public:
  explicit CollectVisitor(std::vector<FieldRef>& out) : out_(out) {}

 protected:
  // Keeps only addresses and operations, in visit order, which is how ApplyVisitor pairs them.
  void Visit(std::string_view, FieldRef field) override { out_.push_back(field); }

 private:
  std::vector<FieldRef>& out_;
};

// Copies into each field of the clone from the same field of the original, collected before.
class ApplyVisitor final : public FieldVisitor {
 public:
  ApplyVisitor(CloneContext& context, const std::vector<FieldRef>& source, std::size_t begin, std::size_t end)
      : context_(context), source_(source), next_(begin), end_(end) {}
  bool complete() const { return next_ == end_; }

 protected:
  void Visit(std::string_view name, FieldRef field) override {
    // Fields are paired by position, and comparing ops catches a different kind of field in the
    // same place. Fields before the mismatch have already been copied when this throws.
    if (next_ >= end_ || source_[next_].ops != field.ops) {
      throw std::logic_error("VisitFields visited different fields on two objects of the same type (at \"" +
                             std::string(name) + "\"); it must not depend on field values");
    }
    // The address is read and next_ advanced before the copy, because copying a nested record
    // appends to the same vector and may reallocate it. That is also why the range is held as
    // indices, not iterators.
    const void* from = source_[next_++].address;
    field.ops->copy(field.address, from, context_);
  }

 private:
  CloneContext& context_;
  const std::vector<FieldRef>& source_;
  std::size_t next_;
  std::size_t end_;
};

class DumpVisitor final : public FieldVisitor {
 public:
  explicit DumpVisitor(DumpContext& context) : context_(context) {}

 protected:
  void Visit(std::string_view name, FieldRef field) override {
    if (!first_) context_.Raw(", ");
    first_ = false;
    context_.Raw(name);
    context_.Raw(": ");
    field.ops->dump(field.address, context_);
  }

 private:
  DumpContext& context_;
  bool first_ = true;
};

std::string JoinNames(const std::vector<std::string_view>& names) {
  std::string text;
  for (std::string_view n : names) {
    if (!text.empty()) text += ", ";
    text += n;
  }
  return text.empty() ? "none" : text;
}

// The path of names from the world's root down to `object`.
std::string FullPath(const GameObject& object) {
  // Names are prepended while climbing, so Gun under Player under World gives World/Player/Gun.
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace

// LoadContext ---------------------------------------------------------------------------------

LoadContext::LoadContext(std::string rootName, LoadOptions options)
    : options_(options), path_(std::move(rootName)) {}

// Returns the length before the append, to which the path can be cut back. Pushing speed onto
// Player gives Player.speed and returns 6; an empty path gets no dot.
std::size_t LoadContext::Push(std::string_view name) {
  const std::size_t length = path_.size();
  if (!path_.empty()) path_ += '.';
  path_ += name;
  return length;
}

std::size_t LoadContext::Push(std::size_t index) {
  const std::size_t length = path_.size();
  path_ += '[' + std::to_string(index) + ']';
  return length;
}

// Always throws, so code after a call to Fail or Expected can rely on the condition just checked.
void LoadContext::FailAt(const YamlNode& node, const std::string& path, std::string_view message) const {
  std::string text = subject_;
  if (!path.empty()) text += "field \"" + path + "\": ";
  text += message;
  throw ResourceError(node.fileName(), node.mark().line, 0, text);
}

void LoadContext::Expected(const YamlNode& node, std::string_view what) const {
  FailAt(node, path_, "expected " + std::string(what) + ", got " + node.Describe());
}

void LoadContext::Fail(const YamlNode& node, std::string_view message) const { FailAt(node, path_, message); }

void LoadContext::LoadRecord(const YamlNode& node, void* record, VisitFieldsFn visit, std::string_view reservedKey) {
  // A null node gives no fields, so the record keeps its current values.
  if (node.IsNull()) return;
  if (!node.IsMap()) Expected(node, "a map of fields");
  std::vector<char> used(node.size(), 0);
  std::vector<std::string_view> names;
  LoadVisitor loader(*this, node, used, names);
  visit(loader, record);
  if (options_.unknownFields == UnknownFields::Ignore) return;
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (used[i]) continue;
    const YamlNode key = node.KeyAt(i);
    if (!reservedKey.empty() && key.Scalar() == reservedKey) continue;
    Scope scope(*this, key.Scalar());
    Fail(key, "no such field (known: " + JoinNames(names) + ")");
  }
}

void* LoadContext::ResolveAsset(const YamlNode& node, std::type_index type) {
  // A null result is no error when there is no resolver table, the name is empty or the type has
  // no resolver. Only a name that an installed resolver does not find throws.
  if (options_.assets == nullptr || node.Scalar().empty()) return nullptr;
  const AssetResolvers::Resolver* resolver = options_.assets->Get(type);
  if (resolver == nullptr) return nullptr;
  void* asset = resolver->find(node.Scalar());
  if (asset == nullptr) Fail(node, "no " + resolver->kind + " named \"" + std::string(node.Scalar()) + "\"");
  return asset;
}

void LoadContext::DeferReference(const YamlNode& node, const ReferenceSlot&) {
  Fail(node, "object references can only be used in templates");
}

void LoadContext::LoadTemplateRef(const YamlNode& node, TemplateRef&) {
  Fail(node, "template references can only be used in templates");
}

// AssetResolvers ------------------------------------------------------------------------------

const AssetResolvers::Resolver* AssetResolvers::Get(std::type_index pointerType) const {
  // The result points into resolvers_, so adding or removing a resolver can invalidate it.
  for (const auto& [type, resolver] : resolvers_)
    if (type == pointerType) return &resolver;
  return nullptr;
}

void AssetResolvers::Set(std::type_index pointerType, Resolver resolver) {
  for (auto& [type, existing] : resolvers_) {
    if (type == pointerType) {
      existing = std::move(resolver);
      return;
    }
  }
  resolvers_.emplace_back(pointerType, std::move(resolver));
}

void AssetResolvers::Remove(std::type_index pointerType) {
  std::erase_if(resolvers_, [&](const auto& entry) { return entry.first == pointerType; });
}

// CloneContext --------------------------------------------------------------------------------

void CloneContext::Reserve(std::size_t objects, std::size_t components) {
  objects_.reserve(objects);
  components_.reserve(components);
  scratch_.reserve(32);
}

// Sorts both tables by original address for the binary searches in Remap, so it must run after the
// last pair is added and before the first Remap. Remap has to compare with the same std::less
// order.
void CloneContext::Seal() {
  std::sort(objects_.begin(), objects_.end(),
            [](const auto& a, const auto& b) { return std::less<const GameObject*>{}(a.first, b.first); });
  std::sort(components_.begin(), components_.end(),
            [](const auto& a, const auto& b) { return std::less<const Component*>{}(a.first, b.first); });
}

// Gives the clone of an original in the table and returns other pointers unchanged, so a reference
// to something outside the copied set keeps its target.
GameObject* CloneContext::Remap(GameObject* object) const {
  if (object == nullptr) return nullptr;
  const auto it = std::lower_bound(objects_.begin(), objects_.end(), object, [](const auto& entry, const GameObject* key) {
    return std::less<const GameObject*>{}(entry.first, key);
  });
  // lower_bound may stop at a neighbouring entry when the key is absent, hence the equality check.
  return it != objects_.end() && it->first == object ? it->second : object;
}

Component* CloneContext::Remap(Component* component) const {
  if (component == nullptr) return nullptr;
  const auto it = std::lower_bound(components_.begin(), components_.end(), component,
                                   [](const auto& entry, const Component* key) {
                                     return std::less<const Component*>{}(entry.first, key);
                                   });
  return it != components_.end() && it->first == component ? it->second : component;
}

// Collects the source's field addresses, then visits the destination and copies in step. scratch_
// is a stack shared by nested calls: if an outer record has 3 fields at 0 to 2 and one is a record
// of 2, the inner call uses 3 and 4, then cuts back to 3.
void CloneContext::CopyRecord(void* destination, const void* source, VisitFieldsFn visit) {
  const std::size_t begin = scratch_.size();
  CollectVisitor collect(scratch_);
  visit(collect, const_cast<void*>(source));  // only reads: the visitor takes addresses
  const std::size_t end = scratch_.size();
  ApplyVisitor apply(*this, scratch_, begin, end);
  visit(apply, destination);
  // Catches a destination visit that ended early; ApplyVisitor throws on one that runs too long.
  if (!apply.complete()) {
    throw std::logic_error("VisitFields visited different fields on two objects of the same type");
  }
  scratch_.resize(begin);
}

// DumpContext ---------------------------------------------------------------------------------

void DumpContext::Integer(long long value) { out_ += std::to_string(value); }
void DumpContext::Unsigned(unsigned long long value) { out_ += std::to_string(value); }

void DumpContext::Number(float value) {
  if (value == 0.0f) value = 0.0f;  // no "-0"
  char buffer[32];
  // Writes the shortest text that reads back as the same value, without a terminating null, hence
  // the append up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void DumpContext::Number(double value) {
  if (value == 0.0) value = 0.0;
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

void DumpContext::String(std::string_view text) {
  out_ += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out_ += "\\\""; break;
      case '\\': out_ += "\\\\"; break;
      case '\n': out_ += "\\n"; break;
      case '\t': out_ += "\\t"; break;
      case '\r': out_ += "\\r"; break;
      default:
        // Without the cast, bytes from 0x80 up, as in UTF-8 text, could be negative and pass for
        // control characters. They are copied as they are, while byte 0x1B becomes \x1B.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
          out_ += buffer;
        } else {
          out_ += c;
        }
    }
  }
  out_ += '"';
}

void DumpContext::Record(const void* record, VisitFieldsFn visit) {
  out_ += '{';
  // A new visitor for each record keeps the comma state of nested records apart.
  DumpVisitor dumper(*this);
  visit(dumper, const_cast<void*>(record));  // only reads
  out_ += '}';
}

void DumpContext::Reference(const GameObject* target) {
  if (target == nullptr) {
    Null();
    return;
  }
  const bool inside = root_ != nullptr && owner_ != nullptr && target->transform().IsChildOf(root_->transform());
  if (!inside) {
    String("(outside) " + FullPath(*target));
    return;
  }
  if (target == owner_) {
    String(".");
    return;
  }
  // Up from the owner to the nearest common ancestor, then down to the target.
  const Transform* common = &owner_->transform();
  std::string up;
  // Climbs one parent per "../" until the target lies under common. From owner A/B to target A/C
  // it climbs once to A, and down becomes C, giving ../C. owner_ must lie under root_ as well, so
  // that the climb meets a common ancestor.
  while (!target->transform().IsChildOf(*common)) {
    common = common->parent();
    up += "../";
  }
  std::string down;
  for (const Transform* t = &target->transform(); t != common; t = t->parent())
    down = down.empty() ? t->gameObject().name() : t->gameObject().name() + "/" + down;
  std::string path = up + down;
  // For a target that is an ancestor of the owner, down is empty, so the parent's path "../" is
  // cut to "..".
  if (!path.empty() && path.back() == '/') path.pop_back();
  String(path);
}

}  // namespace engine
