/*
 * Turns YAML templates into prototype object trees and hands out cached references to them. Load
 * looks in the cache, then in the stores, and passes the text to TemplateLibrary::Build, which
 * parses it and runs one TemplateLoader over the tree. The loader creates objects from the root
 * down, queues object references and after-load calls, and works through both queues once the
 * whole tree stands. A nested template re-enters Load through LoadNested, so builds can stack up,
 * and loading_ records that stack to catch cycles. The prototypes share one detached world, under
 * one inactive holder.
 */
#include "engine/resources/TemplateLibrary.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/FieldKinds.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateRef.h"
#include "engine/resources/YamlDocument.h"

namespace engine {
namespace {

// BuildObject refuses a key that is not listed here. A new key must be added to this list, to the
// message there and to the code that reads it.
constexpr std::string_view kObjectKeys[] = {"name",  "template",  "layer",      "active",  "position",
                                            "rotation", "scale", "transform", "components", "children"};

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s) + "\"" at -O3.
std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

// LoadRecord hands its callback a single void*, so the component travels together with the type
// that knows how to visit it.
struct TypedComponent {
  const ComponentType* type;
  Component* component;
};

// `object` must point to a TypedComponent, as LoadComponents passes it; the cast checks nothing.
void VisitTypedComponent(FieldVisitor& visitor, void* object) {
  auto* typed = static_cast<TypedComponent*>(object);
  typed->type->visit(visitor, *typed->component);
}

// "Prefabs/Items/coin" gives "coin", and a path without a slash is returned whole. The result is a
// view into `path`.
std::string_view Stem(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Builds one template's prototype from its YAML tree. Object references are collected while
// the components load and resolved once every object exists.
class TemplateLoader final : public LoadContext {
 public:
  TemplateLoader(TemplateLibrary& library, World& world, std::string_view path)
      : LoadContext({}, library.options_), library_(library), world_(world), path_(path) {}

  // Builds the tree under `holder` and returns its root, which is named after the last part of the
  // path unless the YAML names it. References are resolved before the after-load calls, so those
  // calls see them assigned.
  GameObject& Build(const YamlNode& node, Transform* holder) {
    try {
      GameObject& root = BuildObject(node, holder, std::string(Stem(path_)), "");
      ResolveReferences(root);
      RunAfterLoad();
      return root;
    } catch (...) {
      // The partly built tree already hangs under the shared holder, so it has to be removed
      // before the error travels on. root_ is still null when the failure came before the first
      // object was made.
      if (root_ != nullptr) world_.DestroyImmediate(*root_);
      throw;
    }
  }

  void DeferReference(const YamlNode& node, const ReferenceSlot& slot) override {
    // Transform fields are loaded into a proxy that is gone once it is applied.
    if (loadingTransform_) Fail(node, "a transform's fields cannot refer to objects");
    // The subject and field path are copied now, because the context will have moved on to other
    // objects when the reference is resolved.
    pending_.push_back({node, slot, owner_, objectSubject_, fieldPath()});
  }

  void LoadTemplateRef(const YamlNode& node, TemplateRef& out) override {
    // Throws when the template is missing, so `out` is set only for a path that was found. The
    // template itself is not loaded here.
    library_.CheckExists(node.Scalar(), node, *this);
    out = TemplateRef(library_, std::string(node.Scalar()));
  }

 private:
  // One object reference waiting for the tree to be complete. `owner` is the object that relative
  // paths start from. `node` points into the parsed document, which TemplateLibrary::Build keeps
  // alive until the loader is done.
  struct PendingReference {
    YamlNode node;
    ReferenceSlot slot;
    GameObject* owner;
    std::string subject;
    std::string field;
  };

  void SetObject(const std::string& objectPath) {
    // Kept in a member as well as in the context, so that queued references and after-load calls
    // can copy it for their own errors.
    objectSubject_ = "object " + Quoted(objectPath) + ", ";
    SetSubject(objectSubject_);
  }

  // Creates one object from its map and then, recursively, its children. The order is: check the
  // keys, find the transform type, create or instantiate, then apply layer, active state, pose,
  // transform fields, components and children. An empty `parentPath` marks the template's root.
  GameObject& BuildObject(const YamlNode& node, Transform* parent, std::string defaultName,
                          const std::string& parentPath) {
    if (!node.IsMap()) {
      // The object's own name cannot be read from something that is not a map, so the error names
      // the parent instead.
      SetSubject(parentPath.empty() ? "" : "object " + Quoted(parentPath) + ", ");
      FailAt(node, {}, "expected a map describing an object, got " + node.Describe());
    }
    const YamlNode nameNode = node.Find("name");
    const YamlNode templateNode = node.Find("template");
    const bool named = nameNode.IsScalar() && !nameNode.Scalar().empty();
    std::string name = named ? std::string(nameNode.Scalar()) : defaultName;
    // A child without a name shows as "shop/?" in errors until its real name is known.
    SetObject(parentPath.empty() ? name : parentPath + "/" + (name.empty() ? "?" : name));
    // Checked before this object is created, so a misspelled key is reported ahead of problems
    // with the values.
    for (std::size_t i = 0; i < node.size(); ++i) {
      const YamlNode key = node.KeyAt(i);
      if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key.Scalar()) == std::end(kObjectKeys)) {
        FailAt(key, std::string(key.Scalar()),
               "no such key (an object has: name, template, layer, active, position, rotation, scale, transform, "
               "components, children)");
      }
    }
    // A "name" that is present but empty or not a scalar is an error; it does not fall back to the
    // default name.
    if (nameNode.valid() && !named) {
      SetRootName("name");
      Expected(nameNode, "a name");
    }

    // The type is needed before the object exists, because its create() supplies the transform
    // that CreateObject takes.
    YamlNode transformFields;
    const TransformType* transformType = nullptr;
    if (const YamlNode transform = node.Find("transform"); transform.valid()) {
      transformType = &LoadTransformType(transform, transformFields);
    }

    GameObject* object = nullptr;
    if (templateNode.valid()) {
      SetRootName("template");
      if (!templateNode.IsScalar()) Expected(templateNode, "a template path (\"Prefabs/Items/coin\")");
      // The nested template is built completely, by a loader of its own, before its prototype is
      // copied into this tree.
      const Template& nested = library_.LoadNested(templateNode.Scalar(), templateNode);
      object = &Instantiate(nested.root(), library_.registry(), world_, parent);
      // Set before the transform check below, which can throw: Build's cleanup finds the tree
      // through root_.
      if (root_ == nullptr) root_ = object;
      // A nested child keeps the name its template gave it unless this map names it. The root is
      // renamed in either case: if "Prefabs/Shop/big" is just a nested "Prefabs/Shop/small", its
      // root is called "big".
      if (named || parentPath.empty()) object->SetName(name);
      const Transform& madeTransform = object->transform();
      // Naming the type that the nested copy already has is allowed, and its fields are then
      // applied on top. A different type is refused, since the copy's transform already exists.
      if (transformType != nullptr && transformType->type != std::type_index(typeid(madeTransform))) {
        SetObject(parentPath.empty() ? object->name() : parentPath + "/" + object->name());
        FailAt(node.Find("transform").KeyAt(0), "transform",
               "the transform is a " + Quoted(transformType->name) + " but template " + Quoted(nested.path()) +
                   " has a " + Quoted(library_.registry().NameOf(typeid(madeTransform))) +
                   " (a template's transform type cannot be changed)");
      }
    } else {
      // Children are built with an empty default name, so one without a template must bring its
      // own.
      if (name.empty()) FailAt(node, {}, "an object needs a \"name\" (or a \"template\")");
      object = transformType != nullptr ? &world_.CreateObject(name, parent, transformType->create())
                                        : &world_.CreateObject(name, parent);
    }
    if (root_ == nullptr) root_ = object;
    // Computed again because a nested template may have supplied the name. Children and later
    // errors use this final path.
    const std::string objectPath = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
    SetObject(objectPath);

    // From here on new objects and nested copies are treated alike. A key that is absent leaves
    // the value as it was created or copied.
    if (const YamlNode layer = node.Find("layer"); layer.valid()) object->SetLayer(LoadLayer(layer));
    if (const YamlNode active = node.Find("active"); active.valid()) {
      SetRootName("active");
      bool value = true;
      FieldTraits<bool>::Load(value, active, *this);
      object->SetActive(value);
    }
    Transform& t = object->transform();
    if (const YamlNode position = node.Find("position"); position.valid()) {
      SetRootName("position");
      Vector3 v;
      FieldTraits<Vector3>::Load(v, position, *this);
      t.SetLocalPosition(v);
    }
    if (const YamlNode rotation = node.Find("rotation"); rotation.valid()) {
      SetRootName("rotation");
      Quaternion q;
      FieldTraits<Quaternion>::Load(q, rotation, *this);
      t.SetLocalRotation(q);
    }
    if (const YamlNode scale = node.Find("scale"); scale.valid()) {
      SetRootName("scale");
      Vector3 v;
      FieldTraits<Vector3>::Load(v, scale, *this);
      t.SetLocalScale(v);
    }
    if (transformType != nullptr) {
      // After the plain pose: the transform's own fields (an anchored position) win over it.
      SetRootName(transformType->name);
      // While this is set, DeferReference refuses object references. An exception skips the reset,
      // which does no harm because it also ends this loader's work.
      loadingTransform_ = true;
      transformType->load(t, transformFields, *this);
      loadingTransform_ = false;
    }
    // On a nested copy these components are added to the ones it brought along, and the children
    // below likewise.
    if (const YamlNode components = node.Find("components"); components.valid()) {
      LoadComponents(components, *object);
    }
    if (const YamlNode children = node.Find("children"); children.valid()) {
      // A "children:" key with nothing after it counts as an empty list.
      if (!children.IsNull() && !children.IsSequence()) {
        SetRootName("children");
        Expected(children, "a list of objects");
      }
      for (std::size_t i = 0; i < children.size(); ++i) {
        BuildObject(children[i], &t, {}, objectPath);
        // The recursive call leaves the child as the subject of errors, so this object is put
        // back.
        SetObject(objectPath);
      }
    }
    return *object;
  }

  // Reads "transform: {TypeName: {fields}}": the registered type, and its fields into `fields`.
  const TransformType& LoadTransformType(const YamlNode& node, YamlNode& fields) {
    SetRootName("transform");
    // Exactly one entry is required, because its key is the type and an object has one transform.
    if (!node.IsMap() || node.size() != 1) {
      Expected(node, "a map of one transform type to its fields (\"transform: {RectTransform: {pivot: [0, 0]}}\")");
    }
    const YamlNode typeName = node.KeyAt(0);
    const TransformType* type = library_.registry().FindTransform(typeName.Scalar());
    if (type == nullptr) {
      std::string known;
      // Listing the registered names lets a misspelling be corrected from the message alone.
      for (const auto& t : library_.registry().transformTypes()) known += (known.empty() ? "" : ", ") + t->name;
      FailAt(typeName, "transform",
             "unknown transform type " + Quoted(typeName.Scalar()) + " (registered: " + (known.empty() ? "none" : known) +
                 ")");
    }
    // Only a handle into the document; the fields are read later, once the transform exists.
    fields = node.ValueAt(0);
    return *type;
  }

  // Tries the text as a layer name first and as an index second, so a layer whose name consists of
  // digits wins over the index.
  int LoadLayer(const YamlNode& node) {
    SetRootName("layer");
    if (node.IsScalar()) {
      const int named = Layers::NameToLayer(node.Scalar());
      if (named >= 0) return named;
      const std::string_view text = node.Scalar();
      // Only plain digits reach the integer loader. Text such as "-1" or "ui2" that names no layer
      // gets the error below, which mentions both accepted forms.
      if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int index = 0;
        FieldTraits<int>::Load(index, node, *this);
        if (index >= 0 && index < Layers::kCount) return index;
      }
    }
    Expected(node, "a layer name or an index from 0 to 31");
  }

  // Adds the components in list order. Each one is created first and then filled in place, and its
  // after-load call is queued until the whole tree is built.
  void LoadComponents(const YamlNode& list, GameObject& object) {
    SetRootName("components");
    if (list.IsNull()) return;
    if (!list.IsSequence()) Expected(list, "a list of components (\"- Spin: {speed: 3}\")");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const YamlNode entry = list[i];
      // The previous round left its component type as the root of the field path.
      SetRootName("components");
      if (!entry.IsMap() || entry.size() != 1) {
        // The scope adds the entry's index to the field path, so the message tells which list item
        // is wrong.
        LoadContext::Scope scope(*this, i);
        Expected(entry, "a map of one component type to its fields (\"- Spin: {speed: 3}\")");
      }
      const YamlNode typeName = entry.KeyAt(0);
      const ComponentType* type = library_.registry().Find(typeName.Scalar());
      if (type == nullptr) {
        std::string known;
        for (const auto& t : library_.registry().types()) known += (known.empty() ? "" : ", ") + t->name;
        FailAt(typeName, {}, "unknown component type " + Quoted(typeName.Scalar()) +
                                 " (registered: " + (known.empty() ? "none" : known) + ")");
      }
      const YamlNode fields = entry.ValueAt(0);
      SetRootName(type->name);
      Component& component = type->add(object);
      // "enabled" is a setting of the component itself, not one of the type's visited fields, so
      // it is read here and its name is passed to LoadRecord below.
      if (const YamlNode enabled = fields.Find("enabled"); enabled.valid()) {
        LoadContext::Scope scope(*this, "enabled");
        bool value = true;
        FieldTraits<bool>::Load(value, enabled, *this);
        component.SetEnabled(value);
      }
      // DeferReference takes the owner from here, so it must be set for as long as the fields are
      // being read.
      owner_ = &object;
      TypedComponent typed{type, &component};
      LoadRecord(fields, &typed, &VisitTypedComponent, "enabled");
      owner_ = nullptr;
      // The key node is kept so that a refusal can be reported at the component's own line.
      if (type->afterLoad != nullptr) afterLoad_.push_back({type, &component, typeName, objectSubject_});
    }
  }

  // Runs when every object and component exists, so a field may refer to an object that comes
  // later in the file. assign returns false when the target lacks the component that the field
  // needs.
  void ResolveReferences(GameObject& root) {
    for (const PendingReference& p : pending_) {
      SetSubject(p.subject);
      GameObject* target = FindByPath(*p.owner, root, p.node, p.field);
      if (!p.slot.assign(p.slot.field, *target)) {
        FailAt(p.node, p.field,
               Quoted(p.node.Scalar()) + " has no " + library_.registry().NameOf(p.slot.component) + " component");
      }
    }
  }

  // Walks a path such as "../door/handle" one part at a time, starting at the owner. From
  // "root/lamp" that goes up to "root", then down to "door" and "handle". A leading slash starts
  // at the template's root instead, so "/" alone is the root.
  GameObject* FindByPath(GameObject& owner, GameObject& root, const YamlNode& node, const std::string& field) const {
    std::string_view path = node.Scalar();
    GameObject* current = &owner;
    if (path.starts_with('/')) {
      current = &root;
      path.remove_prefix(1);
    }
    while (!path.empty()) {
      const std::size_t slash = path.find('/');
      const std::string_view name = path.substr(0, slash);
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      // Empty parts and "." stay at the current object, so "a//b" and "a/./b" both mean "a/b".
      if (name.empty() || name == ".") continue;
      if (name == "..") {
        // The root's parent is the library's holder, which is shared with the other prototypes, so
        // the climb has to stop here.
        if (current == &root) FailAt(node, field, Quoted(node.Scalar()) + " leads outside the template");
        current = &current->transform().parent()->gameObject();
        continue;
      }
      GameObject* next = nullptr;
      // Where siblings share a name, the first one in child order is taken.
      for (Transform* child : current->transform().children()) {
        if (child->gameObject().name() == name) {
          next = &child->gameObject();
          break;
        }
      }
      if (next == nullptr) {
        FailAt(node, field,
               "no object at " + Quoted(node.Scalar()) + " (\"" + current->name() + "\" has no child " + Quoted(name) +
                   ")");
      }
      current = next;
    }
    return current;
  }

  TemplateLibrary& library_;
  World& world_;
  std::string path_;
  std::string objectSubject_;
  // The outermost object, set once; Build destroys it when loading fails.
  GameObject* root_ = nullptr;
  // The object whose component fields are being read, otherwise null.
  GameObject* owner_ = nullptr;
  std::vector<PendingReference> pending_;
  struct PendingAfterLoad {
    const ComponentType* type;
    Component* component;
    YamlNode at;
    std::string subject;
  };

  // Once every reference is resolved. A value the type refuses (its setters' checks) becomes an
  // error at the component's line.
  void RunAfterLoad() {
    // Runs in the order in which the components were read, so a parent's come before its
    // children's. Exceptions other than the two caught here pass through unchanged.
    for (const PendingAfterLoad& p : afterLoad_) {
      try {
        p.type->afterLoad(*p.component);
      } catch (const std::invalid_argument& e) {
        SetSubject(p.subject);
        FailAt(p.at, p.type->name, e.what());
      } catch (const std::out_of_range& e) {
        SetSubject(p.subject);
        FailAt(p.at, p.type->name, e.what());
      }
    }
  }

  std::vector<PendingAfterLoad> afterLoad_;
  bool loadingTransform_ = false;
};

// TemplateLibrary -----------------------------------------------------------------------------

TemplateLibrary::TemplateLibrary(const ComponentRegistry& registry, const ResourceStore* store,
                                 const AssetResolvers* assets)
    : registry_(registry), store_(store) {
  // A field that a component type does not know stops the load, so spelling mistakes are not
  // silently ignored.
  options_.unknownFields = UnknownFields::Error;
  options_.assets = assets;
}

// Defined here because the map and world_ own types that the header only declares; destroying them
// needs the full definitions.
TemplateLibrary::~TemplateLibrary() = default;

const Template* TemplateLibrary::FindLoaded(std::string_view path) const {
  // The map's transparent comparison finds a string_view without building a std::string.
  const auto it = templates_.find(path);
  return it != templates_.end() ? it->second.get() : nullptr;
}

const Template& TemplateLibrary::Load(std::string_view path) {
  // The cache comes before the store check, so templates added by LoadFromText are found even
  // without a store.
  if (const Template* loaded = FindLoaded(path)) return *loaded;
  if (store_ == nullptr) {
    throw ResourceError("Template " + Quoted(path) + " cannot be loaded: the template library has no resource store");
  }
  const ResourceStore& store = StoreFor(path);
  const ResourceEntry entry = store.Find(path, ResourceKind::Yaml());
  const std::string text = store.LoadText(entry);
  return Build(entry.path, entry.file, text);
}

// When neither store has the path the first is returned, so its Find reports the failure. store_
// must not be null; Load checks that beforehand.
const ResourceStore& TemplateLibrary::StoreFor(std::string_view path) const {
  if (fallback_ != nullptr && !store_->Contains(path, ResourceKind::Yaml()) &&
      fallback_->Contains(path, ResourceKind::Yaml())) {
    return *fallback_;
  }
  return *store_;
}

// Loads everything it lists. If one template fails, the exception ends the call, but those loaded
// before it stay cached.
std::vector<const Template*> TemplateLibrary::LoadAll(std::string_view folder) {
  if (store_ == nullptr) {
    throw ResourceError("Templates in " + Quoted(folder) + " cannot be loaded: the template library has no resource store");
  }
  std::vector<ResourceEntry> entries = store_->List(folder, ResourceKind::Yaml());
  if (fallback_ != nullptr) {
    for (ResourceEntry& entry : fallback_->List(folder, ResourceKind::Yaml())) {
      // An entry of the first store hides the fallback's entry at the same path, the same
      // precedence that StoreFor applies.
      const bool shadowed = std::any_of(entries.begin(), entries.end(),
                                        [&](const ResourceEntry& e) { return e.path == entry.path; });
      if (!shadowed) entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const ResourceEntry& a, const ResourceEntry& b) { return a.path < b.path; });
  }
  std::vector<const Template*> out;
  for (const ResourceEntry& entry : entries) out.push_back(&Load(entry.path));
  return out;
}

// Needs no store for the text itself, but templates nested in it go through Load and must be
// cached already or present in a store.
const Template& TemplateLibrary::LoadFromText(std::string_view path, std::string_view text) {
  if (FindLoaded(path) != nullptr) throw ResourceError("Template " + Quoted(path) + " is already loaded");
  return Build(std::string(path), std::string(path) + ".yaml", text);
}

// Shared end of Load and LoadFromText. `document` has to stay alive until the loader is finished,
// since the loader's queues hold nodes that point into it.
const Template& TemplateLibrary::Build(std::string path, std::string file, std::string_view text) {
  const YamlDocument document = YamlDocument::Parse(text, file);
  // Made on the first build and then reused. The inactive holder keeps everything below it
  // inactive.
  if (world_ == nullptr) {
    world_ = std::make_unique<World>(World::Detached{});
    holder_ = &world_->CreateObject("Templates");
    holder_->SetActive(false);
  }
  loading_.push_back(path);
  // Takes the path off the stack on return and on an exception alike; a path left behind would
  // make a later nested load look like a cycle.
  struct PopOnExit {
    std::vector<std::string>& stack;
    ~PopOnExit() { stack.pop_back(); }
  } pop{loading_};

  TemplateLoader loader(*this, *world_, path);
  GameObject& root = loader.Build(document.root(), &holder_->transform());
  // The constructor is private to this friend class, so std::make_unique cannot call it. `path` is
  // copied here because it is still needed as the map key.
  auto loaded = std::unique_ptr<Template>(new Template(*this, path, std::move(file), root));
  const Template& result = *loaded;
  templates_.emplace(std::move(path), std::move(loaded));
  return result;
}

// The cycle check must come before Load: a template still being built is not in the cache and
// would be built again without end. With "a" loading "b" and "b" nesting "a", the message reads "a
// -> b -> a".
const Template& TemplateLibrary::LoadNested(std::string_view path, const YamlNode& at) {
  const auto it = std::find(loading_.begin(), loading_.end(), path);
  if (it != loading_.end()) {
    std::string cycle;
    for (auto p = it; p != loading_.end(); ++p) cycle += *p + " -> ";
    cycle += std::string(path);
    at.Fail("template cycle: " + cycle);
  }
  try {
    return Load(path);
  } catch (const ResourceError& e) {
    // An error without a file, such as a missing store, says nothing about where the path was
    // used, so it is raised again at the referring key.
    if (!e.file().empty()) throw;  // an error inside the nested template names its own file
    at.Fail(e.detail());
  }
}

// A cached template counts as existing even if no store has it. Without a store, nothing but
// cached templates can be referred to.
void TemplateLibrary::CheckExists(std::string_view path, const YamlNode& at, const LoadContext& context) {
  if (FindLoaded(path) != nullptr) return;
  bool found = false;
  try {
    found = store_ != nullptr && (store_->Contains(path, ResourceKind::Yaml()) ||
                                  (fallback_ != nullptr && fallback_->Contains(path, ResourceKind::Yaml())));
  } catch (const ResourceError& e) {
    context.Fail(at, e.detail());
  }
  if (!found) context.Fail(at, "no template at " + Quoted(path));
}

// TemplateRef ---------------------------------------------------------------------------------

const Template& TemplateRef::Get() const {
  // The pointer can be kept because the library does not drop a loaded template while it lives. If
  // Load throws, nothing is stored and the next call tries again.
  if (cached_ != nullptr) return *cached_;
  if (library_ == nullptr || path_.empty()) throw std::logic_error("TemplateRef::Get on an empty template reference");
  cached_ = &library_->Load(path_);
  return *cached_;
}

}  // namespace engine
