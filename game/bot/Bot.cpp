#include "game/bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/bezier/PathComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"
#include "framework/statemachines/BaseGlobalStateMachine.h"
#include "framework/statemachines/BaseUIStateMachine.h"
#include "game/bot/BotEyes.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"
#include "game/settings/CharacterSettings.h"

namespace Orvane::Application::Bot {

namespace {

// A dialog over the game (a rating prompt, an advert) takes the presses meant for the pad; a
// person would tap its button that says no. The centre of such a button, searched only when a
// press led nowhere.
bool FindDismissButton(const engine::World& world, engine::Vector2& centre) {
  static constexpr std::string_view names[] = {"Later", "Close", "Skip", "No", "NotNow"};
  std::vector<engine::PointerClickHandler*> handlers;
  for (const engine::Transform* root : world.roots()) {
    handlers.clear();
    root->gameObject().GetComponentsInChildren(handlers);
    for (engine::PointerClickHandler* handler : handlers) {
      const auto* component = dynamic_cast<const engine::Component*>(handler);
      if (component == nullptr) continue;
      const std::string& name = component->gameObject().name();
      if (std::find(std::begin(names), std::end(names), name) == std::end(names)) continue;
      const auto* rect = dynamic_cast<const engine::RectTransform*>(&component->transform());
      if (rect == nullptr) continue;
      engine::Vector3 corners[4];
      rect->GetWorldCorners(corners);
      centre = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
      return true;
    }
  }
  return false;
}

}  // namespace

Bot::Bot(BotSettings settings) : settings_(settings) {
  Events::PlayerSpawned += Bind<&Bot::OnPlayerSpawned>(this);
}

Bot::~Bot() { Events::PlayerSpawned -= Bind<&Bot::OnPlayerSpawned>(this); }

void Bot::Press(engine::World& world, engine::Vector2 at) {
  pointer_ = at;
  world.input().Push({engine::PointerEvent::Kind::Down, pointer_});
  pressed_ = true;
}

void Bot::Release(engine::World& world) {
  world.input().Push({engine::PointerEvent::Kind::Up, pointer_});
  pressed_ = false;
}

void Bot::Step(engine::World& world) {
  const auto* global = BaseGlobalStateMachine::FindInstance();
  if (global == nullptr || global->GetCurrentState() == nullptr) return;
  const std::string& state = global->GetCurrentStateName();
  if (state != state_) {
    state_ = state;
    framesInState_ = 0;
  }
  ++framesInState_;
  const engine::Input& input = world.input();
  const engine::Vector2 middle{static_cast<float>(input.screenWidth()) * 0.5f,
                               static_cast<float>(input.screenHeight()) * settings_.pressHeight};
  const BaseUIStateMachine* ui = BaseUIStateMachine::FindInstance();
  if (state == "Game" && ui != nullptr && !ui->GetPopupsStack().empty()) {
    // Paused (the window lost focus): back to the level, as a person would.
    world.input().PushBack();
  } else if (state == "Game") {
    Drive(world);
  } else if (state == "Finish") {
    // Let go, look, tap; tap again if something (an advert) took the tap.
    if (pressed_) {
      Release(world);
    } else if (framesInState_ >= settings_.finishWaitFrames && (framesInState_ - settings_.finishWaitFrames) % 60 == 0) {
      engine::Vector2 dismiss;
      const bool stuck = framesInState_ > settings_.finishWaitFrames;
      Press(world, stuck && FindDismissButton(world, dismiss) ? dismiss : middle);
    }
  } else {
    // The menu (or any other phase waiting for a touch): look, then press and hold. A press that
    // has not started the level after a while went elsewhere (an advert): let go and try again.
    if (!pressed_ && framesInState_ >= settings_.menuWaitFrames) {
      Press(world, middle);
      pressFrame_ = framesInState_;
    } else if (pressed_ && framesInState_ - pressFrame_ > 30) {
      Release(world);
      engine::Vector2 dismiss;
      if (FindDismissButton(world, dismiss)) {
        Press(world, dismiss);  // let go next frame: a tap
        dismissing_ = true;
      }
    } else if (pressed_ && dismissing_) {
      Release(world);
      dismissing_ = false;
    }
  }
}

void Bot::Drive(engine::World& world) {
  Entities::Player* player = Managers::CharactersManager::player;
  const engine::Input& input = world.input();
  const float width = static_cast<float>(input.screenWidth());
  const engine::Vector2 middle{width * 0.5f, static_cast<float>(input.screenHeight()) * settings_.pressHeight};
  if (!pressed_) {
    Press(world, middle);
    return;
  }
  if (repress_) {
    // Lifted at an edge last frame: down again in the middle.
    repress_ = false;
    Release(world);
    Press(world, middle);
    return;
  }
  if (player == nullptr || player->trackPath == nullptr) return;
  if (!planned_) {
    plan_.Reset(SeeLevel(player->trackPath->vertexPath()));
    planned_ = true;
  }
  plan_.Follow();

  SteeringInput in;
  in.playerDistance = player->GetDistanceOnPath();
  in.playerOffset = player->GetOffsetFromPath();
  in.targetOffset = player->targetOffset;
  in.colorType = player->collectedType;
  in.speed = player->GetCurrentSpeed();
  const SteeringSettings& s = settings_.steering;
  wanted_ = ChooseOffset(in, plan_.Window(in.playerDistance - s.lookBehind, in.playerDistance + s.lookAhead), s);

  const Settings::CharacterSettings* tuning = player->currentSettings;
  const float sensitivity = tuning != nullptr ? tuning->controllSensivity : 0.0f;
  if (sensitivity <= 0.0f) return;
  const float pixels =
      std::clamp((wanted_ - player->targetOffset) / sensitivity, -settings_.maxPixelsPerFrame, settings_.maxPixelsPerFrame);
  if (std::fabs(pixels) < 0.5f) return;  // close enough: hold still
  const float margin = width * settings_.edgeMargin;
  const float x = pointer_.x + pixels;
  if (x < margin || x > width - margin) {
    repress_ = true;
    return;
  }
  pointer_.x = x;
  world.input().Push({engine::PointerEvent::Kind::Move, pointer_});
}

}  // namespace Orvane::Application::Bot
