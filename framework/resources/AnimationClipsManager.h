#pragma once
// Orvane::Managers::AnimationClipsManager — every animation clip of the content, by name.
//
// At its initialisation it reads, in path order, every clip description of the folder
// "Animations" (YAML, see engine/animation/AnimationClip.h; the clip is named after its file's
// stem: "Animations/Items/pulse.yaml" is "pulse") and the animations of every glTF model of the
// folder "Models" ("Runner.Run", see engine/animation/GltfClips.h), first in the content folder
// and then in the generated content. A second clip of a name already present stops the loading
// with std::invalid_argument "AnimationClip with name <b>" + name + "</b> already added to the
// dictionary"; a bad description fails naming its file and line. Clips live for the process.

#include <span>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class AnimationClip;
class AssetResolvers;
}  // namespace engine

namespace Orvane::Managers {

class AnimationClipsManager : public StaticInitialization<AnimationClipsManager> {
 public:
  static constexpr std::string_view animationsFolderName = "Animations";

  /// Every clip, in load order.
  static std::span<engine::AnimationClip* const> GetClips();
  /// std::out_of_range "AnimationClip with name <b>" + name + "</b> did not found" when absent.
  static engine::AnimationClip& GetClipByName(std::string_view name);
  /// The clip named `name`, or null.
  static engine::AnimationClip* FindClipByName(std::string_view name);

  /// Lets templates name clips (AssetRef<engine::AnimationClip>); the look-up loads the registry
  /// on its first use.
  static void InstallAssetResolver(engine::AssetResolvers& assets);

 private:
  friend StaticInitialization<AnimationClipsManager>;
  static void Initialize();
};

}  // namespace Orvane::Managers
