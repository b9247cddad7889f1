#pragma once
// Orvane::Application::RequiredScreens — the screens the game's flow cannot run without, checked
// once the scene is assembled: the preloader that starts the director, and the Menu, Game,
// Finish and Fade screens the UI machine changes to. A template deleted from the content would
// otherwise leave the machine entering a state that shows nothing.

#include <span>
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Orvane::Application {

struct RequiredScreen {
  std::string_view name;          ///< the screen's class name, for messages
  std::string_view templatePath;  ///< the content's template that makes it (store path, no extension)
  /// Whether the object or one of its children holds the screen (or a subclass of it).
  bool (*isIn)(const engine::GameObject& object);
};

/// The required screens, in the order they are checked.
std::span<const RequiredScreen> RequiredScreens();

/// Throws Exceptions::Exception naming the first required screen that no object of `world` holds,
/// the template that should make it and the content folder searched.
void CheckRequiredScreens(const engine::World& world);

}  // namespace Orvane::Application
