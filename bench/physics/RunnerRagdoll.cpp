/*
 * Cuts a character template down to the components its registry knows, builds one copy in a world,
 * and switches that copy between a running body and a ragdoll. The constructor parses the YAML,
 * writes the kept part back out as flow-style text, loads that text as a template and instantiates
 * it. The registry has to be filled before the text is written, because it decides which
 * components survive. The pointers then taken from the new object are what SetRagdollState works
 * on.
 */
#include "bench/physics/RunnerRagdoll.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"
#include "engine/resources/YamlDocument.h"
#include "game/character/CharacterPart.h"
#include "game/character/RagdollBone.h"

namespace orvane::bench {
namespace {

using Orvane::Application::Entities::CharacterFoot;
using Orvane::Application::Entities::RagdollBone;

// The keys of a template object that carry its place in the hierarchy and its pose.
constexpr std::string_view kObjectKeys[] = {"name", "layer", "active", "position", "rotation", "scale"};

// Quotes are kept where the source had them, so a quoted "12" or "~" reads back as text and not as
// a number or null. Inside quotes, a"b is written as a\"b.
void WriteScalar(const engine::YamlNode& node, std::string& out) {
  if (!node.IsQuoted()) {
    out += node.Scalar();
    return;
  }
  out += '"';
  for (char c : node.Scalar()) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Any node, in flow style.
void WriteNode(const engine::YamlNode& node, std::string& out) {
  switch (node.type()) {
    case engine::YamlType::Null:
      out += "~";
      return;
    case engine::YamlType::Scalar:
      WriteScalar(node, out);
      return;
    case engine::YamlType::Sequence:
      out += '[';
      for (std::size_t i = 0; i < node.size(); ++i) {
        if (i > 0) out += ", ";
        WriteNode(node[i], out);
      }
      out += ']';
      return;
    case engine::YamlType::Map:
      out += '{';
      for (std::size_t i = 0; i < node.size(); ++i) {
        if (i > 0) out += ", ";
        WriteScalar(node.KeyAt(i), out);
        out += ": ";
        WriteNode(node.ValueAt(i), out);
      }
      out += '}';
      return;
  }
}

// A template object with only the components `registry` knows, and only the children that are
// objects of this template (nested templates are the character's effects).
void WriteObject(const engine::YamlNode& object, const engine::ComponentRegistry& registry, std::string& out) {
  out += '{';
  bool first = true;
  // Puts the comma before a part and not after it, so absent keys leave no stray comma behind.
  auto separate = [&] {
    if (!first) out += ", ";
    first = false;
  };
  for (std::string_view key : kObjectKeys) {
    const engine::YamlNode value = object.Find(key);
    if (!value.valid()) continue;
    separate();
    out += key;
    out += ": ";
    WriteNode(value, out);
  }
  if (const engine::YamlNode components = object.Find("components"); components.IsSequence()) {
    separate();
    out += "components: [";
    bool firstComponent = true;
    for (std::size_t i = 0; i < components.size(); ++i) {
      const engine::YamlNode entry = components[i];
      // A component entry is a map with one key, the component's name, over its fields. Entries of
      // another shape or with an unregistered name are dropped, and if none is left the list is
      // written as [].
      if (!entry.IsMap() || entry.size() != 1 || registry.Find(entry.KeyAt(0).Scalar()) == nullptr) continue;
      if (!firstComponent) out += ", ";
      firstComponent = false;
      WriteNode(entry, out);
    }
    out += ']';
  }
  if (const engine::YamlNode children = object.Find("children"); children.IsSequence()) {
    separate();
    out += "children: [";
    bool firstChild = true;
    for (std::size_t i = 0; i < children.size(); ++i) {
      const engine::YamlNode child = children[i];
      // A skipped child takes its whole subtree with it, since the recursion below never enters
      // it.
      if (!child.IsMap() || child.Find("template").valid()) continue;
      if (!firstChild) out += ", ";
      firstChild = false;
      WriteObject(child, registry, out);
    }
    out += ']';
  }
  out += '}';
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the runner template " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

RunnerRagdoll::RunnerRagdoll(engine::World& world, const std::filesystem::path& templateFile,
                             const engine::Vector3& position)
    : registry_(std::make_unique<engine::ComponentRegistry>()) {
  // These registrations must come before WriteObject, which would drop the body, the colliders and
  // the bones if the registry were still empty.
  engine::RegisterPhysicsComponents(*registry_);
  registry_->Add<RagdollBone>("Orvane.Application.Entities.RagdollBone");
  registry_->Add<CharacterFoot>("Orvane.Application.Entities.CharacterFoot");
  library_ = std::make_unique<engine::TemplateLibrary>(*registry_);

  const std::string text = ReadFile(templateFile);
  const engine::YamlDocument document = engine::YamlDocument::Parse(text, templateFile.string());
  std::string physicsPart;
  WriteObject(document.root(), *registry_, physicsPart);
  const engine::Template& runner = library_->LoadFromText("Prefabs/Characters/player", physicsPart);

  root_ = &engine::Instantiate(runner, world);
  root_->transform().SetPosition(position);
  body_ = root_->GetComponent<engine::Rigidbody>();
  collider_ = root_->GetComponent<engine::Collider>();
  // body() and collider() dereference these pointers unchecked, so a runner without them must not
  // get past construction.
  if (body_ == nullptr || collider_ == nullptr) {
    throw std::runtime_error(templateFile.string() + ": the runner has no Rigidbody and collider on its root");
  }
  root_->GetComponentsInChildren<RagdollBone>(bones_, false);
  if (bones_.empty()) throw std::runtime_error(templateFile.string() + ": the runner has no RagdollBone");
}

// Defined here because the header only forward-declares the registry and library types, and
// unique_ptr needs them complete to delete them. Members go in reverse order, so the library is
// destroyed before the registry it was built with.
RunnerRagdoll::~RunnerRagdoll() = default;

void RunnerRagdoll::SetRagdollState(bool state) {
  // Read once, before the body's kinematic state changes, so every bone gets the same velocity in
  // both directions of the switch. A body set to (0, y, 8) just before the loss hands exactly that
  // to each piece.
  const engine::Vector3 velocity = body_->velocity();
  for (RagdollBone* bone : bones_) {
    if (state) {
      bone->EnablePhysics(false);
    } else {
      bone->DisablePhysics();
    }
    bone->SetVelocity(velocity);
  }
  collider_->SetEnabled(!state);
  body_->SetKinematic(state);
}

}  // namespace orvane::bench
