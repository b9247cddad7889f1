#pragma once
// engine::LoadAudioMixer — a mixer described in the resource store (YAML):
//
//   # Audio/Mixers/main.yaml
//   name: Main                          # default: the file's stem
//   groups:                             # under Master (which always exists), parents first
//     - {name: Music, volume: 1, lowpass: 22000}
//     - {name: Sound}
//     - {name: Steps, parent: Sound, mute: false}
//   exposed:                            # parameters code sets by name
//     - {name: lowpass, group: Music, parameter: lowpass}      # Hz
//     - {name: musicVolume, group: Music, parameter: volume}   # dB
//
// Group volumes are linear 0..1 and low-pass cutoffs Hz, as in AudioMixer.h. Anything wrong —
// an unknown key, a parent not yet listed, a duplicate name, a number out of range — is a
// ResourceError naming the file, line and column.

#include <memory>
#include <string_view>

namespace engine {

class AudioMixer;
class ResourceStore;

/// Loads the mixer at `path` (a ".yaml" file of the store).
std::unique_ptr<AudioMixer> LoadAudioMixer(const ResourceStore& store, std::string_view path);
/// Reads a mixer from YAML text; `fileName` names it in errors, `defaultName` is used when the
/// text has no "name".
std::unique_ptr<AudioMixer> ParseAudioMixer(std::string_view text, const std::string& fileName,
                                            std::string_view defaultName);

}  // namespace engine
