// Event-bound sounds and vibrations: assets loaded from "Audio/Events" and bound by event name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/resources/ResourceError.h"
#include "framework/entities/Node.h"
#include "framework/entities/PoolsManager.h"
#include "framework/kernel/Events.h"
#include "framework/services/AudioNode.h"
#include "framework/services/EventAsset.h"
#include "framework/services/Sound.h"
#include "framework/services/Vibration.h"
#include "tests/framework/services/ServicesFixture.h"

// Trace texts for the test events' payloads (found by argument-dependent look-up).
namespace engine {
// std::to_string writes six decimals, so (1, 2, 3) is appended as "1.000000,2.000000,3.000000". It
// sits in namespace engine because look-up searches the namespace of Vector3.
inline void AppendTraceValue(std::string& out, const Vector3& v) {
  out += std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}
}  // namespace engine
namespace Orvane::Entities {
// A null entity is written as "null", so an event raised without one can still be traced.
inline void AppendTraceValue(std::string& out, Node* node) { out += node != nullptr ? node->GetName() : "null"; }
}  // namespace Orvane::Entities

namespace servicestest {
namespace {

using Orvane::Events;
using Orvane::Inspector::SoundEventAsset;
using Orvane::Inspector::Subscriber;
using Orvane::Inspector::VibrationEventAsset;
using Orvane::Managers::PoolsManager;
namespace Players = Orvane::Audio::Entities;

// Events of the test's own that carry a position and an entity.
struct TestEvents {
  // The position is the sole argument, so a record that plays at it names argument place 0. The
  // event's name must match the text used in testTable and in the YAML.
  static inline constinit Orvane::Event<engine::Vector3> TestLanded{"TestLanded"};
  // The leading int pushes the entity to place 1, which shows that the place is really used and
  // not assumed to be 0.
  static inline constinit Orvane::Event<int, Orvane::Entities::Node*> TestHit{"TestHit"};
};
// Records name their events as text, so this table has to be registered before an asset that
// mentions TestLanded or TestHit is subscribed.
const Orvane::EventRegistry::Entry testTable[] = {
    {"TestLanded", "Test", &TestEvents::TestLanded},
    {"TestHit", "Test", &TestEvents::TestHit},
};

// Kept at namespace scope because RecordVibration is a plain function with no state of its own.
// Nothing here clears it, so the test that compares it relies on no earlier vibration in the same
// process.
std::vector<Orvane::Vibration::Style> vibrated;
void RecordVibration(Orvane::Vibration::Style style) { vibrated.push_back(style); }
bool Available() { return true; }

class EventAssetsTest : public ServicesFixture {
 protected:
  // The clips are on disk before any asset can refer to them, and the vibration hooks are set
  // before Vibration is initialized. ApplicationLoaded is raised last, when both services are
  // initialized.
  EventAssetsTest() {
    WriteWav("Audio/Sounds/click.wav", 0.5f);
    WriteWav("Audio/Sounds/clack.wav", 0.5f);
    Orvane::Sound::EnsureInitialized();
    Orvane::Vibration::isAvailable = &Available;
    Orvane::Vibration::vibrate = &RecordVibration;
    Orvane::Vibration::EnsureInitialized();
    Events::ApplicationLoaded.Call();
  }
  // A silent mono 16-bit WAV of `seconds` at 8 kHz.
  void WriteWav(const std::string& relative, float seconds) const {
    // For 0.5 s this gives 4000 frames. At two bytes a frame that is 8000 bytes of samples, and
    // the RIFF size below becomes 8036.
    const auto frames = static_cast<std::uint32_t>(seconds * 8000.0f);
    std::string bytes;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order:
    // 8000 is 0x1F40 and is written as 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
      bytes.push_back(static_cast<char>(v & 0xff));
      bytes.push_back(static_cast<char>(v >> 8));
    };
    bytes += "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data header make 36, then come the samples.
    u32(36 + frames * 2);
    bytes += "WAVEfmt ";
    // Length of the format chunk's body. The six fields that follow must add up to these 16 bytes,
    // or a reader looks for the data chunk in the wrong place.
    u32(16);
    // Format tag 1 is uncompressed PCM; the next field is the channel count.
    u16(1);
    u16(1);
    u32(8000);
    // Bytes per second, which must agree with the fields around it: 8000 frames of 2 bytes each.
    u32(16000);
    u16(2);
    u16(16);
    bytes += "data";
    u32(frames * 2);
    // Zero is the silent level for signed 16-bit samples.
    bytes.append(frames * 2, '\0');
    Write(relative, bytes);
  }
  static std::size_t ActiveSounds() { return PoolsManager::GetPoolsActiveElements<Players::Sound>().size(); }
};

TEST_F(EventAssetsTest, AValidatedRecordPlaysItsSoundOnEveryRaise) {
  Write("Audio/Events/buttons.yaml",
        "class: Orvane.Inspector.SoundEventAsset\n"
        "nodes:\n"
        "  - events: [{name: ButtonClicked, validated: true}, {name: ButtonDown, validated: false}]\n"
        "    references: [{clip: Audio/Sounds/click, volume: 0.5}]\n");
  EXPECT_EQ(Subscriber::Subscribe<SoundEventAsset>(), 1u);
  Events::ButtonDown.Call();  // not validated: never bound
  EXPECT_EQ(ActiveSounds(), 0u);
  // Two raises with no time run between them must give two players at once; the second raise
  // neither restarts nor replaces the first.
  Events::ButtonClicked.Call();
  Events::ButtonClicked.Call();
  const auto playing = PoolsManager::GetPoolsActiveElements<Players::Sound>();
  ASSERT_EQ(playing.size(), 2u);
  // A clip is named by its content path without the .wav extension, the same form the YAML uses.
  EXPECT_EQ(playing[0]->source().clip()->name(), "Audio/Sounds/click");
  EXPECT_EQ(playing[0]->source().volume(), 0.5f);
  // Each step is 0.25 s, so three steps pass the end of the 0.5 s clips and both players go back
  // to their pool.
  Run(3);  // 0.75 s: both clips ended
  EXPECT_EQ(ActiveSounds(), 0u);
}

TEST_F(EventAssetsTest, AReferenceFailingItsChanceLeavesTheOthersToPlay) {
  Write("Audio/Events/hits.yaml",
        "class: Orvane.Inspector.SoundEventAsset\n"
        "nodes:\n"
        "  - events: [{name: LevelStarted, validated: true}]\n"
        "    references:\n"
        "      - {clip: Audio/Sounds/click, chance: 0}\n"
        "      - {clip: Audio/Sounds/clack}\n"
        "      - {clip: Audio/Sounds/clack}\n");
  Subscriber::Subscribe<SoundEventAsset>();
  // No time is run between the raises, so every player handed out is still active when they are
  // counted.
  for (int i = 0; i < 20; ++i) Events::LevelStarted.Call(1);
  const auto playing = PoolsManager::GetPoolsActiveElements<Players::Sound>();
  // Twenty raises must give twenty sounds. If the reference with chance 0 could be picked and then
  // dropped, about one raise in three would be silent and the count would almost surely fall
  // short.
  ASSERT_EQ(playing.size(), 20u);
  for (const Players::Sound* player : playing) EXPECT_EQ(player->reference().clip->name(), "Audio/Sounds/clack");
}

TEST_F(EventAssetsTest, ASpatialNodeFollowsTheEntityItPlaysAt) {
  Write("Audio/Events/follow.yaml",
        "class: Orvane.Inspector.SoundEventAsset\n"
        "nodes:\n"
        "  - references: [{clip: Audio/Sounds/click}]\n"
        "    spatial: true\n"
        "    follow: true\n");
  Subscriber::Subscribe<SoundEventAsset>();
  // The asset list and its nodes are held by base type, hence the casts. They are valid because
  // this test subscribes one asset with one sound node. The node has no events, so it is played by
  // a direct call.
  auto& node = static_cast<Orvane::Inspector::SoundEventNode&>(
      static_cast<SoundEventAsset&>(*Subscriber::Assets().front()).nodes.front());
  auto& owner = world.CreateObject("Runner").AddComponent<Orvane::Entities::Node>();
  owner.Create();
  // The entity is moved before the sound starts, so that an error in the player's starting
  // position shows.
  owner.transform().SetPosition({3.0f, 0.0f, 4.0f});
  Players::Sound* player = node.PlaySoundAt(&owner);
  ASSERT_NE(player, nullptr);
  EXPECT_NE(dynamic_cast<Players::SoundSpatial*>(player), nullptr);
  EXPECT_EQ(player->GetParent(), &owner);
  // The player is a child of the entity, so its local offset must be zero. Adding the entity's
  // position to an already placed child would give (6, 0, 8).
  EXPECT_EQ(player->transform().position(), engine::Vector3(3.0f, 0.0f, 4.0f)) << "at the entity, not twice its offset";
  owner.transform().SetPosition({5.0f, 1.0f, 0.0f});
  EXPECT_EQ(player->transform().position(), engine::Vector3(5.0f, 1.0f, 0.0f)) << "and moving with it";
  // Disposing the entity sends the player below it back too. The player is pooled, so its pointer
  // can still be asked whether it is created.
  owner.Dispose();
  EXPECT_FALSE(player->IsCreated());
}

TEST_F(EventAssetsTest, SpatialRecordsPlayAtTheEventsPositionOrEntity) {
  // Subscribing resolves event names, so the test's own events have to be known first.
  Orvane::Events::AddRegistryTable(servicestest::testTable);
  Write("Audio/Events/spatial.yaml",
        "class: Orvane.Inspector.SoundEventAsset\n"
        "nodes:\n"
        "  - events: [{name: TestLanded, validated: true, canBeSpatial: true, keyArgumentPlace: 0}]\n"
        "    references: [{clip: Audio/Sounds/click}]\n"
        "    spatial: true\n"
        "  - events: [{name: TestHit, validated: true, canBeSpatial: true, canFollow: true, keyArgumentPlace: 1}]\n"
        "    references: [{clip: Audio/Sounds/clack}]\n"
        "    spatial: true\n"
        "    follow: true\n");
  Subscriber::Subscribe<SoundEventAsset>();
  TestEvents::TestLanded.Call(engine::Vector3(1.0f, 2.0f, 3.0f));
  auto playing = PoolsManager::GetPoolsActiveElements<Players::SoundSpatial>();
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing[0]->transform().position(), engine::Vector3(1.0f, 2.0f, 3.0f));
  // This node does not follow, so the player stands at the position without a parent.
  EXPECT_EQ(playing[0]->GetParent(), nullptr);

  auto& owner = world.CreateObject("Runner").AddComponent<Orvane::Entities::Node>();
  owner.Create();
  // The 7 only fills place 0; keyArgumentPlace 1 makes the record take the entity.
  TestEvents::TestHit.Call(7, &owner);
  playing = PoolsManager::GetPoolsActiveElements<Players::SoundSpatial>();
  // No time has run, so the first sound is still active and the new one is at index 1.
  ASSERT_EQ(playing.size(), 2u);
  EXPECT_EQ(playing[1]->GetParent(), &owner);
  EXPECT_EQ(playing[1]->reference().clip->name(), "Audio/Sounds/clack");
}

TEST_F(EventAssetsTest, AVibrationNodeVibratesWithItsStyle) {
  Write("Audio/Events/vibrations.yaml",
        "class: Orvane.Inspector.VibrationEventAsset\n"
        "nodes:\n"
        "  - events: [{name: ButtonClicked, validated: true}]\n"
        "    style: Heavy\n");
  // A sound asset in the same folder must be left out: the count of 1 below covers only assets of
  // the class asked for.
  Write("Audio/Events/sounds.yaml", "class: Orvane.Inspector.SoundEventAsset\nnodes: []\n");
  EXPECT_EQ(Subscriber::Subscribe<VibrationEventAsset>(), 1u);
  Events::ButtonClicked.Call();
  // The binding stays in place while vibration is disabled, so the second raise must be dropped by
  // the state alone. The single Heavy entry below proves that it was.
  Orvane::Vibration::ChangeState(Orvane::Vibration::State::Disabled);
  Events::ButtonClicked.Call();
  EXPECT_EQ(vibrated, (std::vector<Orvane::Vibration::Style>{Orvane::Vibration::Style::Heavy}));
}

TEST_F(EventAssetsTest, AnUnknownEventNameFailsNamingTheAsset) {
  Write("Audio/Events/typo.yaml",
        "class: Orvane.Inspector.VibrationEventAsset\n"
        "nodes:\n"
        "  - events: [{name: ButtonClickd, validated: true}]\n");
  // The misspelt name fails when the asset is subscribed, not later when an event is raised. The
  // exception is caught by hand because both its file and its text are checked.
  try {
    Subscriber::Subscribe<VibrationEventAsset>();
    FAIL() << "no failure";
  } catch (const engine::ResourceError& e) {
    EXPECT_EQ(e.file(), "Audio/Events/typo.yaml");
    EXPECT_NE(std::string(e.what()).find("\"ButtonClickd\" is not an event"), std::string::npos) << e.what();
  }
}

TEST_F(EventAssetsTest, BadContentFailsNamingTheFile) {
  Write("Audio/Events/bad.yaml",
        "class: Orvane.Inspector.SoundEventAsset\n"
        "nodes:\n"
        "  - references: [{clip: Audio/Sounds/missing}]\n");
  try {
    Subscriber::Subscribe<SoundEventAsset>();
    FAIL() << "no failure";
  } catch (const engine::ResourceError& e) {
    EXPECT_NE(std::string(e.what()).find("Audio/Events/bad.yaml:3"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace servicestest

TEST(EventRecord, CapabilitiesComeFromTheEventsPayload) {
  // This test does without the fixture and may share a process with the one that already added the
  // table, so it is added only if the name is not yet known.
  if (Orvane::Events::FindEvent("TestLanded") == nullptr) Orvane::Events::AddRegistryTable(servicestest::testTable);
  struct Case {
    const char* event;
    bool spatial;
    bool follow;
    std::int32_t place;
  };
  // Place -1 means that no argument can place a sound. LevelStarted does carry an int, but that is
  // neither a position nor an entity.
  const Case cases[] = {
      {"TestLanded", true, false, 0},    // a position
      {"TestHit", true, true, 1},        // an entity after an int
      {"ButtonClicked", false, false, -1},
      {"LevelStarted", false, false, -1},
  };
  for (const Case& c : cases) {
    // The outputs start as the opposite of what is expected, and the place as 99, so a result left
    // unwritten fails. For TestLanded, false, true, 99 must become true, false, 0.
    bool spatial = !c.spatial, follow = !c.follow;
    std::int32_t place = 99;
    Orvane::Inspector::EventRecord::CheckEventCapabilities(c.event, spatial, follow, place);
    EXPECT_EQ(spatial, c.spatial) << c.event;
    EXPECT_EQ(follow, c.follow) << c.event;
    EXPECT_EQ(place, c.place) << c.event;
  }
  bool spatial = false, follow = false;
  std::int32_t place = 0;
  // A direct call throws std::out_of_range for an unknown name, while the same mistake in an asset
  // surfaces as a ResourceError naming the file.
  EXPECT_THROW(Orvane::Inspector::EventRecord::CheckEventCapabilities("NoSuchEvent", spatial, follow, place),
               std::out_of_range);
}
