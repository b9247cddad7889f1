#pragma once
// Orvane::Inspector event assets — content files that bind sounds and vibrations to global
// events by name, under "Audio/Events":
//
//   # Audio/Events/buttons.yaml
//   class: Orvane.Inspector.SoundEventAsset
//   nodes:
//     - events: [{name: ButtonClicked, validated: true}]
//       references: [{clip: Audio/Sounds/button, volume: 0.8, output: Main/Sound}]
//
// Subscriber::Subscribe<T>() loads every file of class T (in path order) and subscribes its
// nodes in order. A validated record naming no event fails with a ResourceError naming the file
// and the record. Assets stay loaded for the run; subscriptions are never removed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/RecordFields.h"
#include "engine/resources/YamlDocument.h"
#include "framework/kernel/StaticInitialization.h"
#include "framework/services/SoundEventNode.h"
#include "framework/services/VibrationNode.h"

namespace Orvane::Inspector {

class BaseEventAsset {
 public:
  virtual ~BaseEventAsset() = default;
  /// Subscribes every node, in order.
  virtual void Subscribe() = 0;
  /// The store-relative file the asset came from.
  std::string file;
};

template <class T>
class EventAsset : public BaseEventAsset {
 public:
  using NodeType = T;
  std::string className;
  std::vector<T> nodes;

  void Subscribe() override {
    for (T& node : nodes) node.Subscribe();
  }
  static void VisitFields(engine::FieldVisitor& v, EventAsset& a) {
    v.Field("class", a.className);
    v.Field("nodes", a.nodes);
  }
};

class SoundEventAsset : public EventAsset<SoundEventNode> {
 public:
  static constexpr std::string_view typeName = "Orvane.Inspector.SoundEventAsset";
};

class VibrationEventAsset : public EventAsset<VibrationNode> {
 public:
  static constexpr std::string_view typeName = "Orvane.Inspector.VibrationEventAsset";
};

class Subscriber {
 public:
  static constexpr std::string_view folder = "Audio/Events";

  /// Loads every asset of class T under "Audio/Events" and subscribes it; returns how many.
  template <class T>
  static std::size_t Subscribe() {
    return Subscribe(T::typeName, &LoadAs<T>);
  }
  /// Every asset loaded so far, in load order.
  static const std::vector<std::unique_ptr<BaseEventAsset>>& Assets();

 private:
  using Loader = BaseEventAsset& (*)(const engine::YamlNode& root);
  static std::size_t Subscribe(std::string_view typeName, Loader load);
  template <class T>
  static BaseEventAsset& LoadAs(const engine::YamlNode& root) {
    auto asset = std::make_unique<T>();
    engine::LoadFields(root, static_cast<EventAsset<typename T::NodeType>&>(*asset), Options());
    return Keep(std::move(asset));
  }
  static engine::LoadOptions Options();
  static BaseEventAsset& Keep(std::unique_ptr<BaseEventAsset> asset);
};

/// Subscribes the sound event assets at its turn in the start-up.
class AudioSubscriber : public StaticInitialization<AudioSubscriber> {
 private:
  friend StaticInitialization<AudioSubscriber>;
  static void Initialize() { Subscriber::Subscribe<SoundEventAsset>(); }
};

/// Subscribes the vibration event assets at its turn in the start-up.
class VibrationSubscriber : public StaticInitialization<VibrationSubscriber> {
 private:
  friend StaticInitialization<VibrationSubscriber>;
  static void Initialize() { Subscriber::Subscribe<VibrationEventAsset>(); }
};

}  // namespace Orvane::Inspector
