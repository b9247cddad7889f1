/*
 * Turns raised events into sound effects, flat or placed in space. Subscribe resolves the optional
 * spatial setup, then binds one handler per validated record, chosen by the node's flags and by
 * what the record's argument can give. The handlers end in PlaySound, which tries references in
 * random order until one starts; the PlaySoundAt forms then place that player and apply the setup.
 * The handlers capture this node, so it must outlive its subscriptions.
 */
#include "framework/services/SoundEventNode.h"

#include <any>
#include <span>
#include <stdexcept>

#include "engine/core/Random.h"
#include "framework/entities/Node.h"
#include "framework/kernel/IEvent.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/AudioNode.h"
#include "framework/services/Sound.h"

namespace Orvane::Inspector {
namespace {

// The event's argument at `place`, as an entity; nullptr when it is none.
Orvane::Entities::Node* EntityAt(std::span<const std::any> payload, std::int32_t place) {
  if (place < 0 || static_cast<std::size_t>(place) >= payload.size()) return nullptr;
  const std::any& argument = payload[static_cast<std::size_t>(place)];
  // any_cast matches the exact type: a pointer stored as a class derived from Node gives nullptr.
  if (const auto* node = std::any_cast<Orvane::Entities::Node*>(&argument)) return *node;
  return nullptr;
}

}  // namespace

void SoundEventNode::Subscribe() {
  // Resolved before any handler is bound, so a wrong asset throws with nothing subscribed. setup_
  // points into the asset, which must stay loaded.
  if (!spatialSetup.empty()) {
    auto* asset = dynamic_cast<Settings::SpatialSettingAsset*>(&Managers::SettingsManager::GetSettings(spatialSetup));
    if (asset == nullptr) throw std::invalid_argument("\"" + spatialSetup + "\" is not a spatial settings asset");
    setup_ = &asset->settings;
  }
  candidates_.reserve(references.size());
  for (const EventRecord& record : events) {
    if (!record.validated) continue;
    IEvent& event = record.FindEvent();
    // A handler by the record's capabilities: 2-D, at a position, following an entity, or at
    // the entity's position.
    if (!spatial) {
      event.Subscribe(std::function<void()>([this] { PlaySound(); }));
      continue;
    }
    const std::int32_t place = record.keyArgumentPlace;
    if (!record.canFollow) {
      event.Subscribe(BoxedAction([this, place](std::span<const std::any> payload) {
        if (place < 0 || static_cast<std::size_t>(place) >= payload.size()) return;
        if (const auto* position = std::any_cast<engine::Vector3>(&payload[static_cast<std::size_t>(place)]))
          PlaySoundAt(*position);
      }));
    } else if (follow) {
      // Without an entity the sound still plays, unplaced; the handler below stays silent in that
      // case.
      event.Subscribe(BoxedAction([this, place](std::span<const std::any> payload) {
        PlaySoundAt(EntityAt(payload, place));
      }));
    } else {
      event.Subscribe(BoxedAction([this, place](std::span<const std::any> payload) {
        if (Orvane::Entities::Node* node = EntityAt(payload, place)) PlaySoundAt(node->transform().position());
      }));
    }
  }
}

Audio::Entities::Sound* SoundEventNode::PlaySound() {
  if (references.empty()) return nullptr;
  candidates_.clear();
  for (std::size_t i = 0; i < references.size(); ++i) candidates_.push_back(i);
  // Each failed try removes its candidate, so the loop ends. With two references of chance 0.5,
  // silence remains in 0.5 * 0.5 = 0.25 of the calls.
  while (!candidates_.empty()) {
    const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates_.size())));
    // A copy, so the node's spatial flag overrides the reference's for this play without changing
    // the content.
    Audio::Reference reference = references[candidates_[pick]];
    reference.spatial = spatial;
    // The bool argument selects the overload that takes pitch and volume from the reference.
    if (Audio::Entities::Sound* player = Sound::Play(reference, false)) return player;
    candidates_.erase(candidates_.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  return nullptr;
}

void SoundEventNode::ApplySetup(Audio::Entities::Sound& player) const {
  if (setup_ != nullptr) setup_->ApplyTo(player.source());
}

Audio::Entities::Sound* SoundEventNode::PlaySoundAt(const engine::Vector3& position) {
  Audio::Entities::Sound* player = PlaySound();
  if (player == nullptr) return nullptr;
  player->transform().SetPosition(position);
  ApplySetup(*player);
  return player;
}

Audio::Entities::Sound* SoundEventNode::PlaySoundAt(Orvane::Entities::Node* node) {
  Audio::Entities::Sound* player = PlaySound();
  if (player == nullptr) return nullptr;
  if (node != nullptr) {
    // At the entity, then moving with it: parented keeping its local values, so the local
    // position is the one to clear (the world position would count the entity's offset twice).
    player->SetParent(node, false);
    player->transform().SetLocalPosition(engine::Vector3::Zero());
  }
  ApplySetup(*player);
  return player;
}

}  // namespace Orvane::Inspector
