/*
 * Turns YAML text into a live AudioMixer in one pass, first the groups and then the exposed
 * parameters that refer to them. Each entry is looked up against the mixer as built so far, which
 * is why a parent has to be listed before its children. Names are checked for duplicates here,
 * ahead of the mixer's own checks, so that the failure is raised on the YAML node at fault. The
 * mixer is held by a unique_ptr throughout, so an exception part way destroys it and takes it out
 * of the registry.
 */
#include "engine/audio/AudioMixerAsset.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Lowpass.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/YamlDocument.h"

namespace engine {
namespace {

std::string Name(const YamlNode& map, const char* key) {
  const YamlNode node = map.Find(key);
  // With the key absent there is no value node to point at, so the error is raised on the
  // enclosing map.
  if (!node) map.Fail(std::string("missing \"") + key + "\"");
  if (!node.IsScalar() || node.Scalar().empty()) node.Fail("expected a name, got " + node.Describe());
  return std::string(node.Scalar());
}

float Number(const YamlNode& map, const char* key, float fallback, float min, float max) {
  const YamlNode node = map.Find(key);
  if (!node) return fallback;
  const std::string_view text = node.Scalar();
  float value = 0.0f;
  // from_chars ignores the locale and stops at the first character it cannot use, so comparing end
  // with the end of the text rejects "0.5x". It also accepts "inf" and "nan", hence the isfinite
  // test.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (!node.IsScalar() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    node.Fail("expected a number, got " + node.Describe());
  if (value < min || value > max)
    node.Fail("the value " + std::string(text) + " is outside " + std::to_string(min) + " .. " + std::to_string(max));
  return value;
}

AudioMixerGroup& Group(AudioMixer& mixer, const YamlNode& map, const char* key, bool optional) {
  // Only a missing key falls back to Master; a key that is present must name a known group, even
  // when optional.
  if (optional && !map.Find(key)) return mixer.master();
  const std::string name = Name(map, key);
  AudioMixerGroup* group = mixer.FindGroup(name);
  if (group == nullptr) map.Find(key).Fail("no group \"" + name + "\" above this line");
  return *group;
}

}  // namespace

std::unique_ptr<AudioMixer> ParseAudioMixer(std::string_view text, const std::string& fileName,
                                            std::string_view defaultName) {
  const YamlDocument doc = YamlDocument::Parse(text, fileName);
  const YamlNode root = doc.root();
  root.RequireOnlyKeys({"name", "groups", "exposed"});
  auto mixer = std::make_unique<AudioMixer>(root.Find("name") ? Name(root, "name") : std::string(defaultName));

  if (const YamlNode groups = root.Find("groups")) {
    if (!groups.IsSequence()) groups.Fail("expected a list of groups, got " + groups.Describe());
    for (std::size_t i = 0; i < groups.size(); ++i) {
      const YamlNode g = groups[i];
      g.RequireOnlyKeys({"name", "parent", "volume", "mute", "lowpass"});
      const std::string name = Name(g, "name");
      // An entry called "Master" is refused here too, since the mixer's constructor has already
      // made that group.
      if (mixer->FindGroup(name) != nullptr) g.Find("name").Fail("a second group \"" + name + "\"");
      AudioMixerGroup& group = mixer->AddGroup(name, Group(*mixer, g, "parent", true));
      group.SetVolume(Number(g, "volume", 1.0f, 0.0f, 1.0f));
      group.SetLowpassCutoff(Number(g, "lowpass", kLowpassMaxHz, kLowpassMinHz, kLowpassMaxHz));
      if (const YamlNode mute = g.Find("mute")) {
        if (mute.Scalar() != "true" && mute.Scalar() != "false") mute.Fail("expected true or false, got " + mute.Describe());
        group.SetMute(mute.Scalar() == "true");
      }
    }
  }
  if (const YamlNode exposed = root.Find("exposed")) {
    if (!exposed.IsSequence()) exposed.Fail("expected a list of parameters, got " + exposed.Describe());
    for (std::size_t i = 0; i < exposed.size(); ++i) {
      const YamlNode e = exposed[i];
      e.RequireOnlyKeys({"name", "group", "parameter"});
      const std::string name = Name(e, "name");
      AudioMixerGroup& group = Group(*mixer, e, "group", false);
      const std::string parameter = Name(e, "parameter");
      MixerParameter kind;
      if (parameter == "lowpass") {
        kind = MixerParameter::LowpassCutoff;
      } else if (parameter == "volume") {
        kind = MixerParameter::Volume;
      } else {
        e.Find("parameter").Fail("unknown parameter \"" + parameter + "\"; expected lowpass or volume");
      }
      // GetFloat serves only as a test for whether the name is taken, because FindExposed is
      // private; the value read is dropped.
      float unused;
      if (mixer->GetFloat(name, unused)) e.Find("name").Fail("a second parameter \"" + name + "\"");
      mixer->ExposeParameter(name, group, kind);
    }
  }
  return mixer;
}

std::unique_ptr<AudioMixer> LoadAudioMixer(const ResourceStore& store, std::string_view path) {
  const ResourceEntry entry = store.Find(path, ResourceKind::Yaml());
  // The part after the last slash is the default name: "Audio/Mixers/main" gives "main".
  const std::size_t slash = entry.path.rfind('/');
  return ParseAudioMixer(store.LoadText(entry), entry.file,
                         slash == std::string::npos ? entry.path : entry.path.substr(slash + 1));
}

}  // namespace engine
