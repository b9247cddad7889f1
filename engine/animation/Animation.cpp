/*
 * Keeps one playing clip and its clock, and writes the pose through an AnimationBinding. Both Play
 * overloads end in PlayClip, which binds if needed, resets the time and samples at once; Update
 * then advances the time and samples again. SetClip and AddClip merely mark the binding stale, so
 * a playing clip carries on with the old one until the next Play.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

bool NameMatches(const AnimationClip& clip, std::string_view name) {
  if (clip.name() == name) return true;
  // A clip "Hero.Run" answers to its full name and to "Run".
  const std::size_t dot = clip.name().rfind('.');
  return dot != std::string::npos && std::string_view(clip.name()).substr(dot + 1) == name;
}

}  // namespace

void Animation::SetClip(AnimationClip* clip) {
  clip_ = clip != nullptr ? AssetRef<AnimationClip>(clip->name(), clip) : AssetRef<AnimationClip>();
  bound_ = false;
}

// The order matters to GetClip, which returns the first match: the default clip wins over listed
// and added clips with the same short name.
std::vector<const AnimationClip*> Animation::clips() const {
  std::vector<const AnimationClip*> out;
  auto add = [&](const AnimationClip* c) {
    if (c != nullptr && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  add(clip_.get());
  for (const auto& c : clips_) add(c.get());
  for (const AnimationClip* c : added_) add(c);
  return out;
}

void Animation::AddClip(AnimationClip& clip) {
  if (std::find(added_.begin(), added_.end(), &clip) != added_.end()) return;
  // Kept as a plain pointer, so the clip must outlive its use here.
  added_.push_back(&clip);
  bound_ = false;
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const AnimationClip* c : clips()) {
    if (NameMatches(*c, name)) return c;
  }
  return nullptr;
}

void Animation::EnsureBound() {
  if (bound_) return;
  const std::vector<const AnimationClip*> all = clips();
  binding_.Bind(transform(), all);
  bound_ = true;
}

bool Animation::PlayClip(const AnimationClip* clip) {
  if (clip == nullptr) return false;
  EnsureBound();
  const int index = binding_.IndexOf(clip);
  if (index < 0) return false;
  playing_ = clip;
  playingIndex_ = static_cast<std::size_t>(index);
  time_ = 0.0f;
  Sample();
  return true;
}

bool Animation::Play() { return PlayClip(clip_.get()); }

bool Animation::Play(std::string_view name) { return PlayClip(GetClip(name)); }

void Animation::Stop() { playing_ = nullptr; }

bool Animation::IsPlaying(std::string_view name) const { return playing_ != nullptr && NameMatches(*playing_, name); }

void Animation::Sample() {
  if (playing_ == nullptr) return;
  binding_.Begin();
  binding_.Add(playingIndex_, playing_->WrapTime(time_), 1.0f);
  binding_.Apply();
}

void Animation::OnEnable() {
  if (playAutomatically_) Play();
}

void Animation::Update() {
  if (playing_ == nullptr) return;
  time_ += world().clock().deltaTime * speed_;
  Sample();
  // Tested after sampling, so a clip of length 1 whose time reaches 1.02 has its last pose
  // written, clamped to 1, before it stops.
  if (playing_->wrapMode() == AnimationWrapMode::Once && (time_ >= playing_->length() || time_ < 0.0f)) playing_ = nullptr;
}

}  // namespace engine
