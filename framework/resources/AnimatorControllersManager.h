#pragma once
// Orvane::Managers::AnimatorControllersManager — every animator controller of the content, by
// name.
//
// At its initialisation it reads, in path order, every controller description of the folder
// "Animators" (YAML, see engine/animation/AnimatorController.h), named after its file's stem
// ("Animators/runner.yaml" is "runner"); their clips are found in AnimationClipsManager. A
// second controller of a name already present stops the loading with std::invalid_argument
// "AnimatorController with name <b>" + name + "</b> already added to the dictionary"; a bad
// description fails naming its file and line. Controllers live for the process.

#include <span>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
struct AnimatorController;
class AssetResolvers;
}  // namespace engine

namespace Orvane::Managers {

class AnimatorControllersManager : public StaticInitialization<AnimatorControllersManager> {
 public:
  static constexpr std::string_view animatorsFolderName = "Animators";

  static std::span<engine::AnimatorController* const> GetControllers();
  /// std::out_of_range "AnimatorController with name <b>" + name + "</b> did not found".
  static engine::AnimatorController& GetControllerByName(std::string_view name);
  static engine::AnimatorController* FindControllerByName(std::string_view name);

  /// Lets templates name controllers (AssetRef<engine::AnimatorController>).
  static void InstallAssetResolver(engine::AssetResolvers& assets);

 private:
  friend StaticInitialization<AnimatorControllersManager>;
  static void Initialize();
};

}  // namespace Orvane::Managers
