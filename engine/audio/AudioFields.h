#pragma once
// Field kinds for audio components in templates: a clip or a mixer group named by the asset
// resolvers of the load (AssetResolvers: "audio clip" names are resource paths, "audio mixer
// group" names are "Mixer/Group"). The field is the plain pointer, so setting it from code
// copies no name. With no resolver installed the field loads as none.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/resources/Fields.h"

namespace engine {

template <>
struct FieldTraits<AudioClip*> {
  static void Load(AudioClip*& clip, const YamlNode& node, LoadContext& context) {
    clip = nullptr;
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "an audio clip name");
    clip = static_cast<AudioClip*>(context.ResolveAsset(node, typeid(AudioClip*)));
  }
  static void Copy(AudioClip*& destination, AudioClip* const& source, CloneContext&) { destination = source; }
  static void Dump(AudioClip* const& clip, DumpContext& context) {
    if (clip == nullptr) {
      context.Null();
    } else {
      context.String(clip->name());
    }
  }
};

template <>
struct FieldTraits<AudioMixerGroup*> {
  static void Load(AudioMixerGroup*& group, const YamlNode& node, LoadContext& context) {
    group = nullptr;
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "a mixer group name (\"Mixer/Group\")");
    group = static_cast<AudioMixerGroup*>(context.ResolveAsset(node, typeid(AudioMixerGroup*)));
  }
  static void Copy(AudioMixerGroup*& destination, AudioMixerGroup* const& source, CloneContext&) {
    destination = source;
  }
  static void Dump(AudioMixerGroup* const& group, DumpContext& context) {
    if (group == nullptr) {
      context.Null();
    } else {
      context.String(group->mixer().name() + "/" + group->name());
    }
  }
};

}  // namespace engine
