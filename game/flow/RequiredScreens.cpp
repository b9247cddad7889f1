/*
 * Verifies that a loaded world contains the screens the game's flow relies on. Each table row
 * pairs a screen's name and template path with a test for its component, and the check runs that
 * test over the world's root objects until one matches.
 */
#include "game/flow/RequiredScreens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/kernel/Exceptions.h"
#include "game/flow/screens/Fade.h"
#include "game/flow/screens/Finish.h"
#include "game/flow/screens/Game.h"
#include "game/flow/screens/Menu.h"
#include "game/flow/screens/Preloader.h"

namespace Orvane::Application {
namespace {

// One instantiation per screen class gives the rows tests of the same signature, so the search
// loop needs no screen types.
template <class T>
bool IsIn(const engine::GameObject& object) {
  return object.GetComponentInChildren<T>(true) != nullptr;
}

constexpr RequiredScreen kRequired[] = {
    {"Preloader", "Prefabs/UI/Screens/preloader", &IsIn<Screens::Preloader>},
    {"Menu", "Prefabs/UI/Screens/menu", &IsIn<Screens::Menu>},
    {"Game", "Prefabs/UI/Screens/game", &IsIn<Screens::Game>},
    {"Finish", "Prefabs/UI/Screens/finish", &IsIn<Screens::Finish>},
    {"Fade", "Prefabs/UI/Screens/fade", &IsIn<Screens::Fade>},
};

}  // namespace

std::span<const RequiredScreen> RequiredScreens() { return kRequired; }

void CheckRequiredScreens(const engine::World& world) {
  // Stops at the first screen missing in table order: with Menu and Fade both absent, the error
  // names Menu.
  for (const RequiredScreen& screen : kRequired) {
    bool found = false;
    for (const engine::Transform* root : world.roots()) {
      if (screen.isIn(root->gameObject())) {
        found = true;
        // One match is enough, so a second copy of a screen goes unreported.
        break;
      }
    }
    if (!found) {
      throw Exceptions::Exception("The scene has no " + std::string(screen.name) + " screen: its template " +
                                  (engine::Paths::ContentDirectory() / screen.templatePath).string() +
                                  ".yaml is missing or makes another class (content from " +
                                  engine::Paths::ContentDirectory().string() + ")");
    }
  }
}

}  // namespace Orvane::Application
