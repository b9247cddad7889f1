#include "game/character/CharactersManager.h"

#include "engine/core/Transform.h"
#include "framework/entities/PoolsManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"

namespace Orvane::Application::Managers {

void CharactersManager::Subscribe() { Events::PostReset += Bind<&CharactersManager::OnPostReset>(); }

void CharactersManager::CreatePlayer() {
  // The previous level's elements normally went back to their pools on PreReset; a player still
  // out (no level teardown ran) is taken back here so that one runner plays at a time.
  if (player != nullptr && player->IsCreated()) player->Dispose();
  player = &Orvane::Managers::PoolsManager::CreateElement<Entities::Player>(
      [](Entities::Player& p) { p.transform().SetPosition(engine::Vector3::Zero()); });
  Events::PlayerSpawned.Call();
}

}  // namespace Orvane::Application::Managers
