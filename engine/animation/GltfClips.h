#pragma once
// engine::LoadGltfClips — the animations of a glTF 2.0 file as clips.
//
// Each animation becomes a clip named "<file stem>.<animation name>" (Runner.Run), wrap mode
// Once (players choose looping). Its curves name their objects by the path of node names from
// the model's root, as GltfModel::Instantiate creates them ("Ref.Bones/Ref.Hips"); values are
// mirrored into the engine's left-handed space as the model is. Linear and step samplers are
// read; cubic splines and morph weights are refused.

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

/// std::runtime_error naming the file and the problem.
std::vector<std::unique_ptr<AnimationClip>> LoadGltfClips(const std::filesystem::path& file);

}  // namespace engine
