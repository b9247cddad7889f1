#pragma once
// Orvane::Audio::AudioAssets — the application's audio clips and mixers, and their look-ups for
// templates and content.
//
// Clips are named by resource path ("Audio/Sounds/hit") and found in the content folder first,
// then in the generated content (the synthesised sounds); each loads once and lives for the
// run. Mixers are the YAML files under "Audio/Mixers" (engine::LoadAudioMixer's format), loaded
// together on first use; their groups are named "Mixer/Group" ("Main/Music"). Install() puts
// both look-ups into the templates' asset resolvers. Main thread only.

#include <string_view>

namespace engine {
class AssetResolvers;
class AudioClip;
class AudioMixer;
class AudioMixerGroup;
}  // namespace engine

namespace Orvane::Audio {

class AudioAssets {
 public:
  static constexpr std::string_view mixersFolder = "Audio/Mixers";

  /// The clip at `path`, nullptr when neither store has one; AudioError when it cannot be decoded.
  static engine::AudioClip* FindClip(std::string_view path);
  /// The mixer named `name`, nullptr when none.
  static engine::AudioMixer* FindMixer(std::string_view name);
  /// The group named "Mixer/Group", nullptr when none.
  static engine::AudioMixerGroup* FindGroup(std::string_view name);
  /// Installs the "audio clip" and "audio mixer group" look-ups into `resolvers`.
  static void Install(engine::AssetResolvers& resolvers);
  /// Forgets every clip and mixer (tests change the content folder).
  static void Reset();
};

}  // namespace Orvane::Audio
