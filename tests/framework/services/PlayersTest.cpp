// Pooled audio players: hand-out and return at the clip's end, delays, looping, the switches'
// silencing, spatial players with the global settings, and the chance draw.
#include <gtest/gtest.h>

#include <array>
#include <span>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "framework/entities/PoolsManager.h"
#include "framework/kernel/Events.h"
#include "framework/services/AudioNode.h"
#include "framework/services/Music.h"
#include "framework/services/Sound.h"
#include "tests/framework/services/ServicesFixture.h"

namespace servicestest {
namespace {

using Orvane::Audio::Reference;
using Orvane::Managers::PoolsManager;
namespace Players = Orvane::Audio::Entities;

class PlayersTest : public ServicesFixture {
 protected:
  // Both services are initialized before ApplicationLoaded is raised, and the tests find the
  // player pools already filled after it.
  PlayersTest() {
    Orvane::Music::EnsureInitialized();
    Orvane::Sound::EnsureInitialized();
    Orvane::Events::ApplicationLoaded.Call();
    reference.clip = clip.get();
  }
  static std::size_t Active(const Orvane::Pool& pool) { return pool.GetActiveElements().size(); }

  // The reference holds a bare pointer to this clip, so the fixture keeps the clip alive for the
  // whole test. Its 2 s last eight steps of 0.25 s.
  std::unique_ptr<engine::AudioClip> clip = Clip("two-seconds", 2.0f);
  Reference reference;
};

TEST_F(PlayersTest, PoolsAreMadeAheadWithTheirStartCounts) {
  // No test code has asked for a player yet, so these capacities come from start-up alone. Later
  // tests rely on them to tell reuse from growth.
  EXPECT_EQ(PoolsManager::GetPool<Players::Music>().GetCapacity(), 5);
  EXPECT_EQ(PoolsManager::GetPool<Players::Sound>().GetCapacity(), 20);
  EXPECT_EQ(PoolsManager::GetPool<Players::SoundSpatial>().GetCapacity(), 20);
}

TEST_F(PlayersTest, ASoundTakesAPooledPlayerAndReturnsItAtTheClipsEnd) {
  Players::Sound* player = Orvane::Sound::Play(reference, false);
  ASSERT_NE(player, nullptr);
  const Orvane::Pool& pool = PoolsManager::GetPool<Players::Sound>();
  EXPECT_EQ(Active(pool), 1u);
  EXPECT_EQ(pool.GetCapacity(), 20);  // nothing new was made
  EXPECT_TRUE(player->source().isPlaying());
  Run(7);  // 1.75 s
  EXPECT_TRUE(player->IsCreated());
  Run(2);  // past 2 s
  EXPECT_FALSE(player->IsCreated());
  EXPECT_EQ(Active(pool), 0u);
  // A returned player lets go of its clip, so an idle pool does not keep pointing at audio that
  // may be freed.
  EXPECT_EQ(player->source().clip(), nullptr);
}

TEST_F(PlayersTest, ADelayedSoundStartsLateAndReturnsAfterDelayPlusLength) {
  // The player's time out of the pool is delay plus length, 0.5 + 2 = 2.5 s. After nine steps
  // (2.25 s) it is still out, and after eleven (2.75 s) it is back.
  reference.delay = 0.5f;
  Players::Sound* player = Orvane::Sound::Play(reference, false);
  ASSERT_NE(player, nullptr);
  Run(1);  // 0.25 s: still waiting
  EXPECT_FALSE(player->source().isPlaying());
  Run(2);  // 0.75 s
  EXPECT_TRUE(player->source().isPlaying());
  Run(6);  // 2.25 s
  EXPECT_TRUE(player->IsCreated());
  Run(2);  // 2.75 s
  EXPECT_FALSE(player->IsCreated());
}

TEST_F(PlayersTest, SwitchingAPlayerToLoopingKeepsItPastTheClipsEnd) {
  Players::Sound* player = Orvane::Sound::Play(reference, false);
  ASSERT_NE(player, nullptr);
  // The player was started without looping, so its return at 2 s has to be called off by this
  // switch. Twelve steps go well past that point.
  player->SetLoop(true);
  Run(12);  // 3 s
  EXPECT_TRUE(player->IsCreated());
  EXPECT_TRUE(player->source().isPlaying());
  // A looping player has no end of its own, so it stays out until it is stopped, and then returns
  // at once.
  player->Stop();
  EXPECT_FALSE(player->IsCreated());
}

TEST_F(PlayersTest, DisablingSoundSilencesSoundsButNotMusic) {
  Players::Music* music = Orvane::Music::Play(reference, true);
  Players::Sound* sound = Orvane::Sound::Play(reference, true);
  // Only the third request is spatial. It comes back as a Sound pointer, but the object behind it
  // is a SoundSpatial from a pool of its own, which the switch must silence as well.
  reference.spatial = true;
  Players::Sound* spatial = Orvane::Sound::Play(reference, true);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(spatial, nullptr);
  EXPECT_NE(dynamic_cast<Players::SoundSpatial*>(spatial), nullptr);

  Orvane::Sound::ToggleState();
  EXPECT_FALSE(sound->IsCreated());
  EXPECT_FALSE(spatial->IsCreated());
  EXPECT_TRUE(music->IsCreated());
  EXPECT_TRUE(music->source().isPlaying());
  EXPECT_EQ(Orvane::Sound::Play(reference, false), nullptr);  // disabled: nothing plays
  EXPECT_NE(Orvane::Music::Play(reference, false), nullptr);
}

TEST_F(PlayersTest, DisablingMusicStopsEveryMusicPlayerAndPausingHoldsThem) {
  Players::Music* first = Orvane::Music::Play(reference, true);
  ASSERT_NE(first, nullptr);
  // Pausing keeps the player and its place in the clip, and enabling again resumes that same
  // player. Disabling instead hands the players back, so pointers to them should then be dropped.
  Orvane::Music::ChangeState(Orvane::Music::State::Paused);
  EXPECT_TRUE(first->source().isPaused());
  EXPECT_EQ(Orvane::Music::Play(reference, true), nullptr);  // paused: nothing new plays
  Orvane::Music::ChangeState(Orvane::Music::State::Enabled);
  EXPECT_TRUE(first->source().isPlaying());
  Players::Music* second = Orvane::Music::Play(reference, true);
  ASSERT_NE(second, nullptr);
  // The state is Enabled here, so the toggle disables music and returns both players.
  Orvane::Music::ToggleState();
  EXPECT_FALSE(first->IsCreated());
  EXPECT_FALSE(second->IsCreated());
  EXPECT_TRUE(PoolsManager::GetPoolActiveElements<Players::Music>().empty());
}

TEST_F(PlayersTest, ASpatialPlayerCarriesTheGlobalSpatialSettings) {
  reference.spatial = true;
  Players::Sound* player = Orvane::Sound::Play(reference, false);
  ASSERT_NE(player, nullptr);
  const engine::AudioSource& source = player->source();
  // The reference only asks for spatial sound. The blend, the distance, the curve and the doppler
  // level checked here are not set on it, so the player must take them from the global settings.
  EXPECT_EQ(source.spatialBlend(), 1.0f);
  EXPECT_EQ(source.rolloffMode(), engine::AudioRolloffMode::Custom);
  EXPECT_EQ(source.maxDistance(), 40.0f);
  ASSERT_EQ(source.rolloffCurve().size(), 3u);
  EXPECT_EQ(source.rolloffCurve()[1], engine::Vector2(0.5f, 0.25f));
  EXPECT_EQ(source.dopplerLevel(), 1.0f);
}

TEST_F(PlayersTest, ABoundOwnerHearsThePlayerAndThenItsReturn) {
  std::vector<Players::Node*> seen;
  Players::Sound* player = Orvane::Sound::Play(reference, false);
  ASSERT_NE(player, nullptr);
  player->Bind([&](Players::Node* p) { seen.push_back(p); });
  player->Stop();
  // The null entry tells the owner that the player has gone back and may be handed to someone
  // else, so a stored pointer must be cleared then.
  EXPECT_EQ(seen, (std::vector<Players::Node*>{player, nullptr}));
}

TEST_F(PlayersTest, APlayerBelowAnEntityGoesBackWithIt) {
  Players::Sound* player = Orvane::Sound::Play(reference, true);
  ASSERT_NE(player, nullptr);
  auto& owner = world.CreateObject("Owner").AddComponent<Orvane::Entities::Node>();
  owner.Create();
  // Without this return, disposing the owner would leave a pooled player hanging below an entity
  // that is gone.
  player->SetParent(&owner, false);
  owner.Dispose();
  EXPECT_FALSE(player->IsCreated());
}

TEST_F(PlayersTest, RequestsWithoutAClipOrFailingTheChancePlayNothing) {
  Reference silent;
  EXPECT_EQ(Orvane::Sound::Play(silent, false), nullptr);
  // Sound and music differ here: a sound without a clip gives null, while music gives a player
  // that is already returned. Callers of music therefore need IsCreated, not just a null check.
  Players::Music* music = Orvane::Music::Play(silent, false);  // music hands out and returns at once
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->IsCreated());

  // The fixed seed makes the thousand draws the same on each run.
  engine::Random::Seed(7);
  reference.chance = 0.3f;
  int played = 0;
  for (int i = 0; i < 1000; ++i) {
    if (Players::Sound* player = Orvane::Sound::Play(reference, false)) {
      ++played;
      // Each player is returned before the next draw; otherwise some 300 would be out at once, far
      // beyond the pool's 20.
      player->Stop();
    }
  }
  // The expected count is 1000 × 0.3 = 300. The standard deviation is about 14.5, so a margin of
  // 60 is roughly four deviations.
  EXPECT_NEAR(played, 300, 60);
  reference.chance = 0.0f;
  EXPECT_EQ(Orvane::Sound::Play(reference, false), nullptr);
}

TEST_F(PlayersTest, ARandomPitchStaysInItsRange) {
  reference.randomPitch = true;
  reference.minRandomPitch = 0.8f;
  reference.maxRandomPitch = 1.2f;
  for (int i = 0; i < 50; ++i) {
    const float pitch = reference.GetTargetPitch();
    EXPECT_GE(pitch, 0.8f);
    EXPECT_LE(pitch, 1.2f);
  }
  // Both entries are alike, so the test holds whichever one is picked. An empty span has nothing
  // to pick from and must give null.
  const std::array<Reference, 2> both{reference, reference};
  EXPECT_NE(Orvane::Sound::Play(std::span<const Reference>(both), false), nullptr);
  EXPECT_EQ(Orvane::Sound::Play(std::span<const Reference>(), false), nullptr);
}

}  // namespace
}  // namespace servicestest
