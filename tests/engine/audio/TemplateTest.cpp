// Audio components in templates: fields by name, clips and mixer groups through the asset
// resolvers, copies that keep them, and a clip name the store does not have.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateLibrary.h"

using namespace engine;

namespace {

// Holds what a template with audio needs: a folder with one WAV file, the stores and resolvers
// that turn names into clips and mixer groups, and a world for the instances.
struct AudioTemplates : ::testing::Test {
  AudioTemplates() {
    // The members are already built when this body runs, so the store was made on a folder without
    // the clip; the file only has to exist by the time a template asks for it.
    std::filesystem::create_directories(folder.path / "Audio");
    const PcmData tone = audio_test::Tone(440.0f, 0.5f, 8000);
    audio_test::WavParts parts;
    // Only the samples are set. The other WavParts defaults have to agree with the tone's 8000 Hz,
    // because the test below expects a length of 0.5 s.
    parts.data = audio_test::Int16Bytes(tone.samples);
    audio_test::WriteFile(folder.path / "Audio" / "hit.wav", audio_test::BuildWav(parts));
    RegisterAudioComponents(registry);
    clips.InstallResolver(assets);
    // A group is named as mixer, slash, group. For "Main/Sound" the part before the first slash
    // must equal the mixer's name, and the rest, "Sound", is looked up in it. A null result is
    // what the load reports as an unknown name.
    assets.Install<AudioMixerGroup>("audio mixer group", [this](std::string_view name) -> AudioMixerGroup* {
      const std::size_t slash = name.find('/');
      if (slash == std::string_view::npos || name.substr(0, slash) != mixer.name()) return nullptr;
      return mixer.FindGroup(name.substr(slash + 1));
    });
  }

  // The order of the members matters. Each one is built from those above it: the store from the
  // folder, the clips from the store, the group from the mixer, the library from registry, store
  // and resolvers. The world is last and so is destroyed first, while the clips and groups its
  // sources point to still exist.
  audio_test::TempFolder folder;
  ResourceStore store{folder.path};
  AudioClipLibrary clips{store};
  AudioMixer mixer{"Main"};
  AudioMixerGroup& sound = mixer.AddGroup("Sound", mixer.master());
  ComponentRegistry registry;
  AssetResolvers assets;
  TemplateLibrary library{registry, &store, &assets};
  World world;
};

TEST_F(AudioTemplates, FieldsLoadAndCopiesKeepThem) {
  // The clip is named by its path in the store without the .wav ending, the group by its mixer
  // path.
  const Template& t = library.LoadFromText("Prefabs/player", R"(
name: Player
components:
  - AudioSource:
      clip: Audio/hit
      output: Main/Sound
      loop: true
      volume: 0.5
      pitch: 1.25
      priority: 10
      spatialBlend: 1
      minDistance: 2
      maxDistance: 50
      rolloffMode: Custom
      rolloffCurve: [[0, 1], [0.5, 0.2], [1, 0]]
      dopplerLevel: 1
  - AudioListener: {}
)");
  GameObject& object = Instantiate(t, world);
  const AudioSource* source = object.GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  // The source must point to the library's own clip, not to a second decoded copy. Two nulls would
  // also compare equal, hence the check after it.
  EXPECT_EQ(source->clip(), clips.Find("Audio/hit"));
  ASSERT_NE(source->clip(), nullptr);
  EXPECT_FLOAT_EQ(source->clip()->length(), 0.5f);
  EXPECT_EQ(source->outputAudioMixerGroup(), &sound);
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 0.5f);
  EXPECT_FLOAT_EQ(source->pitch(), 1.25f);
  EXPECT_EQ(source->priority(), 10);
  // A spatialBlend of 1 is seen here through the derived flag spatial().
  EXPECT_TRUE(source->spatial());
  EXPECT_EQ(source->rolloffMode(), AudioRolloffMode::Custom);
  EXPECT_EQ(source->rolloffCurve().size(), 3u);
  EXPECT_NE(object.GetComponent<AudioListener>(), nullptr);

  // This overload copies a live object, not a template, and uses the registry to do it. The copy
  // shares the clip and the group with the original, so the pointers are compared.
  GameObject& copy = Instantiate(object, registry, world);
  EXPECT_EQ(copy.GetComponent<AudioSource>()->clip(), source->clip());
  EXPECT_EQ(copy.GetComponent<AudioSource>()->outputAudioMixerGroup(), &sound);
  const std::string dump = DumpHierarchy(copy, registry);
  // In the dump the pointers have to turn back into the names a template uses, in quotes, or the
  // text could not refer to the same assets.
  EXPECT_NE(dump.find("\"Audio/hit\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"Main/Sound\""), std::string::npos) << dump;
}

TEST_F(AudioTemplates, UnknownClipOrGroupFailsTheLoad) {
  struct Case {
    const char* field;
    const char* message;
  };
  // Main/Voices has the right mixer but a missing group, so it passes the resolver's check of the
  // mixer's name and fails in the group lookup.
  for (const Case c : {Case{"clip: Audio/none", "no audio clip named \"Audio/none\""},
                       Case{"output: Main/Voices", "no audio mixer group named \"Main/Voices\""}}) {
    try {
      // The field's first letter makes the template name, Prefabs/c and Prefabs/o, so the two
      // cases don't share one. The bad name must fail here, in the load, before anything is
      // instantiated.
      library.LoadFromText(std::string("Prefabs/") + c.field[0], std::string("components:\n  - AudioSource: {") +
                                                                     c.field + "}\n");
      // ADD_FAILURE records the failure and goes on, where FAIL would return and skip the
      // remaining case.
      ADD_FAILURE() << "no error for " << c.field;
    } catch (const ResourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
