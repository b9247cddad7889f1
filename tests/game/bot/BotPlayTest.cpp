// The whole game headless, in-process, driven through the pointer alone: scripted drags steer
// into the other colour until the character loses; it falls as a ragdoll that comes to rest on
// the road, the level ends failed and the saved level number stays.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bridges/android/DesktopDevice.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LoadPhases.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "framework/InitializationTable.h"
#include "framework/LoadEntryPoints.h"
#include "framework/kernel/Events.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/AudioNode.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/InitializationTable.h"
#include "game/LoadEntryPoints.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/character/RagdollBone.h"
#include "game/flow/LevelsManager.h"
#include "game/presentation/managers/MusicManager.h"
#include "game/settings/Music.h"

namespace {

using Orvane::Application::Managers::CharactersManager;
using Orvane::Application::Managers::LevelsManager;

class BotPlay : public ::testing::Test {
 protected:
  BotPlay()
      : data_(std::filesystem::temp_directory_path() / ("orvane-bot-play-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(data_);
    std::filesystem::create_directories(data_);
    engine::Paths::SetDataDirectory(data_);
    engine::Paths::SetContentDirectory(std::filesystem::path(ORVANE_SOURCE_DIR) / "content");
    engine::Paths::SetGeneratedContentDirectory(std::filesystem::path(ORVANE_BINARY_DIR) / "generated-content");
  }
  ~BotPlay() override { std::filesystem::remove_all(data_); }

  /// Starts the game at `level` (as saved progress says) and runs up to `frames` frames, with
  /// `finger` pushing pointer events before each.
  void Play(std::int32_t level, std::int64_t frames, std::function<void(engine::World&)> finger,
            std::function<bool(engine::World&)> done) {
    {
      engine::Prefs saved(data_ / "preferences.db");
      saved.SetInt("values.level", level);
      saved.Save();
    }
    physics_ = std::make_unique<engine::PhysicsWorld>(world_, engine::PhysicsSettings::LoadDefault());
    Orvane::InitializationTables::Add(Orvane::FrameworkInitializationTable());
    Orvane::InitializationTables::Add(Orvane::Application::GameInitializationTable());
    engine::LoadPhases phases;
    Orvane::Bridges::AddBridgeLoadEntryPoints(phases);
    Orvane::AddFrameworkLoadEntryPoints(phases, world_);
    Orvane::Application::AddGameLoadEntryPoints(phases, world_);
    phases.RunAll();
    engine::HeadlessHost::Options options;
    options.frames = frames;
    engine::HeadlessHost host(options);
    host.beforeFrame = std::move(finger);
    host.afterFrame = [done = std::move(done)](engine::World& w) {
      if (done(w)) w.RequestQuit();
    };
    host.Run(world_);
  }

  static std::string GlobalState() {
    const auto* machine = Orvane::BaseGlobalStateMachine::FindInstance();
    return machine != nullptr && machine->GetCurrentState() != nullptr ? machine->GetCurrentStateName() : "";
  }

  std::filesystem::path data_;
  engine::World world_;
  std::unique_ptr<engine::PhysicsWorld> physics_;  // made once the content directory is set
  std::unique_ptr<engine::AudioDevice> audio_ = engine::AudioDevice::Open(engine::AudioBackend::Null());
};

TEST_F(BotPlay, DragsIntoTheOtherColourLoseTheLevelAndTheRagdollComesToRestOnTheRoad) {
  audio_->Attach(world_);
  int failed = 0, succeeded = 0;
  using LevelEnd = std::remove_reference_t<decltype(Orvane::Events::LevelFailed)>;
  Orvane::Events::LevelFailed += LevelEnd::Subscriber::FromClosure([&](int, int) { ++failed; });
  Orvane::Events::LevelSucceed += LevelEnd::Subscriber::FromClosure([&](int, int) { ++succeeded; });

  // Level 2 opens with a row of each colour on either side: press in the menu, then drag
  // 180 pixels right, into the other colour's row, and hold.
  int menuFrames = 0;
  float dragged = 0.0f;
  bool pressed = false;
  engine::Vector2 at;
  auto finger = [&](engine::World& w) {
    const std::string state = GlobalState();
    if (state == "Menu" && ++menuFrames % 40 == 0) {
      // A press while the preloader still fades out goes to it: let go and press again.
      if (pressed) w.input().Push({engine::PointerEvent::Kind::Up, at});
      at = {static_cast<float>(w.input().screenWidth()) * 0.5f, static_cast<float>(w.input().screenHeight()) * 0.35f};
      w.input().Push({engine::PointerEvent::Kind::Down, at});
      pressed = true;
    } else if (state == "Game" && pressed && dragged < 180.0f) {
      at.x += 15.0f;
      dragged += 15.0f;
      w.input().Push({engine::PointerEvent::Kind::Move, at});
    }
  };
  std::int64_t lostAt = 0;
  auto restedLongEnough = [&](engine::World& w) {
    if (failed > 0 && lostAt == 0) lostAt = w.clock().frameCount;
    // Ten seconds after the loss: a runner thrown at full speed tumbles for several seconds.
    return lostAt > 0 && w.clock().frameCount > lostAt + 600;
  };
  Play(2, 3600, finger, restedLongEnough);

  ASSERT_EQ(failed, 1) << "the level did not end in a loss";
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(GlobalState(), "Finish");
  EXPECT_EQ(LevelsManager::GetCurrentLevelIndex(), 2);
  EXPECT_EQ(LevelsManager::GetCurrentSavedLevelIndex(), 2) << "a loss keeps the level number";

  const auto* player = CharactersManager::player;
  ASSERT_NE(player, nullptr);
  ASSERT_FALSE(player->ragdollBones.empty());
  const float road = player->GetPathClosestPoint3D().y;
  for (const auto* bone : player->ragdollBones) {
    SCOPED_TRACE(bone->gameObject().name());
    ASSERT_NE(bone->rigidbody, nullptr);
    EXPECT_FALSE(bone->rigidbody->isKinematic()) << "the pieces are physical after a loss";
    EXPECT_LT(bone->rigidbody->velocity().Magnitude(), 0.2f) << "at rest";
    const float height = bone->transform().position().y - road;
    EXPECT_GT(height, -0.3f) << "not through the road";
    EXPECT_LT(height, 1.5f) << "lying on it";
  }
}

}  // namespace

namespace {

TEST_F(BotPlay, BackAndLosingFocusPauseTheLevelUntilBackAgain) {
  audio_->Attach(world_);
  struct Step {
    std::int64_t frame = 0;
    float distance = 0.0f;
    bool paused = false;
    std::string popups;
    bool themePlaying = false;
    float musicVolume = 0.0f;  // of the main theme's mixer group
  };
  std::vector<Step> seen;
  std::int64_t gameFrames = 0;
  int menuFrames = 0;
  auto finger = [&](engine::World& w) {
    const std::string state = GlobalState();
    const engine::Vector2 at{540, 672};
    if (state == "Menu" && ++menuFrames % 40 == 0) {
      w.input().Push({engine::PointerEvent::Kind::Up, at});
      w.input().Push({engine::PointerEvent::Kind::Down, at});
      return;
    }
    if (state != "Game") return;
    ++gameFrames;
    if (gameFrames == 60 || gameFrames == 120 || gameFrames == 240) w.input().PushBack();
    if (gameFrames == 180) w.NotifyFocus(false);
  };
  auto look = [&](engine::World& w) {
    if (gameFrames == 0 || CharactersManager::player == nullptr) return false;
    if (gameFrames % 30 == 1 || gameFrames % 30 == 29) {
      std::string popups;
      for (const auto* popup : Orvane::BaseUIStateMachine::GetInstance().GetPopupsStack()) {
        popups += std::string(popup->GetName()) + " ";
      }
      const auto& music = Orvane::Managers::SettingsManager::GetSettings<Orvane::Application::Settings::Music>();
      const auto* theme = Orvane::Application::Managers::MusicManager::mainTheme();
      seen.push_back({gameFrames, CharactersManager::player->GetDistanceOnPath(), w.clock().timeScale == 0.0f, popups,
                      theme != nullptr && const_cast<Orvane::Audio::Entities::Music*>(theme)->source().isPlaying(),
                      music.mainTheme.output != nullptr ? music.mainTheme.output->volume() : -1.0f});
    }
    return gameFrames >= 300;
  };
  Play(1, 3000, finger, look);
  ASSERT_FALSE(seen.empty());
  // Running 0..60, paused by Back 60..120, running 120..180, paused by the lost focus 180..240,
  // running again from 240.
  for (std::size_t i = 1; i < seen.size(); ++i) {
    const Step& a = seen[i - 1];
    const Step& b = seen[i];
    if (a.frame / 60 != b.frame / 60) continue;  // compare within one stretch
    const bool pausedStretch = (a.frame >= 61 && a.frame < 120) || (a.frame >= 181 && a.frame < 240);
    SCOPED_TRACE(testing::Message() << "frames " << a.frame << " .. " << b.frame);
    if (pausedStretch) {
      EXPECT_TRUE(b.paused);
      EXPECT_EQ(b.popups, "PausePopup ");
      EXPECT_FLOAT_EQ(b.distance, a.distance) << "game time stands still";
    } else if (a.frame > 5) {
      EXPECT_FALSE(b.paused);
      EXPECT_EQ(b.popups, "");
      EXPECT_GT(b.distance, a.distance) << "the level runs";
    }
  }
  // The music plays on throughout, ducked while paused: at the glide's end half a second into
  // each pause, back up half a second after it.
  const auto& music = Orvane::Managers::SettingsManager::GetSettings<Orvane::Application::Settings::Music>();
  ASSERT_NE(music.mainTheme.output, nullptr);
  ASSERT_LT(music.duckTime, 0.4f) << "the samples below are taken 0.5 s into each stretch";
  for (const Step& s : seen) {
    SCOPED_TRACE(testing::Message() << "frame " << s.frame);
    EXPECT_TRUE(s.themePlaying) << "ducked, never paused";
    if (s.frame % 60 != 29) continue;
    const bool pausedStretch = s.frame / 60 == 1 || s.frame / 60 == 3;
    EXPECT_FLOAT_EQ(s.musicVolume, pausedStretch ? music.duckVolume : 1.0f);
  }
}

}  // namespace
