#pragma once
// Orvane::Entities::Tweener — the second link of the entity chain: tweens built on the process's
// tween engine (Managers::TweensManager), grouped into sequences owned by the entity.
//
// Building. An entity builds at most one sequence at a time, the current one. The first builder
// or modifier called when there is none creates it (CreateSequence) and records it in the
// entity's list; each builder appends its tween at the end, so builders play one after another;
// modifiers append intervals and callbacks or set options. Sequence({...}) closes it: on the
// "UI" layer it runs on unscaled time; it is returned and is no longer current.
//
//   Sequence({Move(1.0f, target), Delay(0.5f), Finish([this] { OnArrived(); })});
//
// Write the builders inside braces: the elements of a braced list are evaluated left to right,
// which is what builds the sequence in that order (the arguments of a plain call are evaluated in
// no fixed order, and GCC takes them right to left), so Sequence(a, b) does not compile.
// Builders return the tween they made; modifiers, and builders that find nothing to animate,
// return an empty engine::Tween, so every call fits in the list.
//
// The engine starts every sequence on its own at the next frame's tween step; from then on it
// can no longer be built on, so a current sequence left open across a step counts as closed and
// the next builder starts a new one.
//
// Lifetime. Disabling the component (or deactivating its object) runs StopTweens(true, false):
// every sequence of the entity is killed without completing. Destroying it also kills the
// sequences it no longer tracks (those StopTweens(false, …) left running), so no tween writes to
// a destroyed object. A derived class overriding OnDisable or OnDestroy calls Tweener's.
//
// Sequences created by the entity carry it as their target (engine::Sequence::SetTarget), and so
// do the tweens it starts outside a sequence (FadeMaterials). Finished sequences are dropped
// from the list when the next one is created, so an entity that builds a sequence every so often
// does not grow its list without end.
//
// Durations are seconds of game time (unscaled on the "UI" layer). Main thread only.

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Callback.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Setter.h"
#include "engine/tween/Tween.h"
#include "framework/entities/Base.h"

namespace engine {
class AudioSource;
class LineRenderer;
class Material;
class Renderer;
class TweenEngine;
}  // namespace engine

namespace Orvane::Entities {

class Tweener : public Base {
 public:
  /// The name of a button's scale animation: StopTweens(false, …) leaves these running.
  static constexpr std::string_view buttonScaleAnimationTweenName = "button.animation";

  Tweener() = default;
  ~Tweener() override = default;

  // --- Movement, rotation, scale (each appended to the current sequence) --------------------

  /// World position (the anchored position for UI).
  engine::Tween Move(float time, const engine::Vector3& position);
  engine::Tween Move(float time, float x, float y, float z);
  /// Target z = the current world z.
  engine::Tween Move(float time, float x, float y);
  /// Local position (the anchored position for UI).
  engine::Tween MoveLocal(float time, const engine::Vector3& position);
  engine::Tween MoveLocal(float time, float x, float y, float z);
  /// Target z = the current local z.
  engine::Tween MoveLocal(float time, float x, float y);
  /// Relative, blendable move by the amount (world).
  engine::Tween MoveBy(float time, const engine::Vector3& amount);
  engine::Tween MoveBy(float time, float x, float y, float z);
  /// z 0.
  engine::Tween MoveBy(float time, float x, float y);
  engine::Tween MoveByLocal(float time, const engine::Vector3& amount);
  engine::Tween MoveByLocal(float time, float x, float y, float z);
  engine::Tween MoveByLocal(float time, float x, float y);

  /// World rotation to Euler degrees, the shortest way round.
  engine::Tween Rotate(float time, const engine::Vector3& degrees);
  engine::Tween Rotate(float time, const engine::Quaternion& rotation);
  engine::Tween Rotate(float time, float x, float y, float z);
  /// x and y = the current world Euler angles.
  engine::Tween Rotate(float time, float z);
  engine::Tween RotateLocal(float time, const engine::Vector3& degrees);
  engine::Tween RotateLocal(float time, const engine::Quaternion& rotation);
  engine::Tween RotateLocal(float time, float x, float y, float z);
  /// x and y = the current local Euler angles.
  engine::Tween RotateLocal(float time, float z);
  /// Relative, blendable turn by Euler degrees.
  engine::Tween RotateBy(float time, const engine::Vector3& degrees);
  engine::Tween RotateBy(float time, float x, float y, float z);
  engine::Tween RotateByLocal(float time, const engine::Vector3& degrees);
  engine::Tween RotateByLocal(float time, float x, float y, float z);

  /// Local scale.
  engine::Tween Scale(float time, const engine::Vector3& scale);
  engine::Tween Scale(float time, float x, float y, float z);
  /// z = the current local z.
  engine::Tween Scale(float time, float x, float y);
  /// Uniform.
  engine::Tween Scale(float time, float scale);
  /// Relative, blendable scale by the amount.
  engine::Tween ScaleBy(float time, const engine::Vector3& amount);
  engine::Tween ScaleBy(float time, float x, float y, float z);
  /// z 0.
  engine::Tween ScaleBy(float time, float x, float y);
  engine::Tween ScaleBy(float time, float amount);

  // --- Rigid body (through the physics engine; none without a rigid body) -------------------

  /// The body's position (Rigidbody::MovePosition each step).
  engine::Tween RBMove(float time, const engine::Vector3& position);
  engine::Tween RBMove(float time, float x, float y, float z);
  engine::Tween RBMoveX(float time, float endValue);
  engine::Tween RBMoveY(float time, float endValue);
  engine::Tween RBMoveZ(float time, float endValue);
  /// The body's rotation to Euler degrees (Rigidbody::MoveRotation each step).
  engine::Tween RBRotate(float time, const engine::Vector3& degrees);
  engine::Tween RBRotate(float time, float x, float y, float z);
  /// x and y = the current Euler angles.
  engine::Tween RBRotate(float time, float z);

  // --- Virtual builders, in slot order -------------------------------------------------------

  /// The camera's field of view (degrees).
  virtual engine::Tween Field(float time, float value);
  /// Alpha of the first of: canvas group, sprite renderer, image, UI text, line renderer or any
  /// other renderer, raw image; none found: no tween (an empty one).
  virtual engine::Tween Fade(float time, float fade);
  /// Line renderer only: start and end colours from white with alpha `start` to `finish`.
  virtual engine::Tween Fade(float time, float start, float finish);
  virtual engine::Tween Fade(engine::SpriteRenderer& renderer, float time, float fade);
  virtual engine::Tween Fade(engine::Image& image, float time, float fade);
  virtual engine::Tween Fade(engine::Text& text, float time, float fade);
  virtual engine::Tween Fade(engine::CanvasGroup& group, float time, float fade);
  /// Alpha of both line colours.
  virtual engine::Tween Fade(engine::LineRenderer& line, float time, float fade);
  /// Alpha of the renderer's material's "_BaseColor".
  virtual engine::Tween Fade(engine::Renderer& renderer, float time, float fade);
  virtual engine::Tween Fade(engine::RawImage& image, float time, float fade);
  /// Appends a callback that starts, for every material of the object's renderer, its own fade
  /// of "_BaseColor" alpha to `fade` over `time` (unscaled when `update`), then an interval of
  /// `time`. Without a renderer nothing is built. Returns an empty tween.
  virtual engine::Tween FadeMaterials(float time, float fade, bool update);
  virtual engine::Tween FadeMaterials(engine::Renderer& renderer, float time, float fade, bool update);
  /// Colour of the first of: camera (background), sprite renderer, mesh renderer ("_BaseColor"),
  /// image, UI text, line renderer (start and end), raw image.
  virtual engine::Tween Color(float time, float r, float g, float b, float a);
  virtual engine::Tween Color(float time, const engine::Color& color);
  virtual engine::Tween Color(engine::Camera& camera, float time, const engine::Color& color);
  virtual engine::Tween Color(engine::SpriteRenderer& renderer, float time, const engine::Color& color);
  /// The material's "_BaseColor".
  virtual engine::Tween Color(engine::Material& material, float time, const engine::Color& color);
  virtual engine::Tween Color(engine::Image& image, float time, const engine::Color& color);
  virtual engine::Tween Color(engine::Text& text, float time, const engine::Color& color);
  /// The renderer's material's "_BaseColor".
  virtual engine::Tween Color(engine::MeshRenderer& renderer, float time, const engine::Color& color);
  virtual engine::Tween Color(engine::LineRenderer& line, float time, const engine::Color& color);
  virtual engine::Tween Color(engine::RawImage& image, float time, const engine::Color& color);
  /// "_BaseColor" of the mesh renderer's shared material (every object sharing it changes).
  virtual engine::Tween SharedColor(float time, const engine::Color& color);

  // --- Modifiers of the current sequence (return an empty tween) ----------------------------

  /// Appends an interval of `time`.
  virtual engine::Tween Delay(float time);
  /// Appends an interval of `time`, then the callback.
  virtual engine::Tween Delay(float time, engine::Callback callback);
  /// Delay of a uniform random time in [min, max] from the engine's generator.
  virtual engine::Tween Delay(float min, float max);
  /// Appends the callback at the current end.
  virtual engine::Tween Finish(engine::Callback callback);
  /// Sets the sequence's completion callback.
  virtual engine::Tween Complete(engine::Callback callback);
  /// Sets the sequence's kill callback.
  virtual engine::Tween Kill(engine::Callback callback);
  /// Infinite loops, restart mode.
  virtual engine::Tween Loops();
  /// `count` loops (-1: infinite) of `type`.
  virtual engine::Tween Loops(int count, engine::LoopType type);
  /// Infinite loops of `type`.
  virtual engine::Tween Loops(engine::LoopType type);
  /// The sequence's string id (at most engine::Sequence::kMaxIdLength bytes).
  virtual engine::Tween Name(std::string_view name);

  // --- More virtual builders -----------------------------------------------------------------

  /// The UI rectangle's offsetMax.x from its current value (through Value).
  virtual engine::Tween OffsetMaxX(float time, float value);
  virtual engine::Tween OffsetMaxY(float time, float value);
  virtual engine::Tween OffsetMinX(float time, float value);
  virtual engine::Tween OffsetMinY(float time, float value);
  /// The pitch of the object's audio source (none: no tween).
  virtual engine::Tween Pitch(float time, float pitch);
  virtual engine::Tween Pitch(engine::AudioSource& source, float time, float pitch);
  /// The image's fill amount.
  virtual engine::Tween Progress(float time, float value);
  /// Shakes the position; `vibrate` truncated to whole shakes per second, no snapping; `fade`
  /// shrinks the shake towards the end.
  virtual engine::Tween Shake(float time, float strength, float vibrate, float randomness, bool fade);
  virtual engine::Tween Shake(float time, const engine::Vector3& strength, float vibrate, float randomness,
                              bool fade);
  /// The UI rectangle's size delta.
  virtual engine::Tween Size(float time, float x, float y);
  /// The time scale of GetTween(name), if any.
  virtual void SetTweenSpeed(std::string_view name, float speed);
  /// The time scale of every sequence of the entity.
  virtual void SetTweensSpeed(float speed);
  /// A float from `start` to `finish`, handed to `setter` every step.
  virtual engine::Tween Value(float time, float start, float finish, const engine::Setter<float>& setter);
  /// The volume of the object's audio source (none: no tween).
  virtual engine::Tween Volume(float time, float volume);
  virtual engine::Tween Volume(engine::AudioSource& source, float time, float volume);

  // --- Sequence management -------------------------------------------------------------------

  /// Sets / gets the last tween built.
  virtual void SetTween(engine::Tween tween) { tween_ = tween; }
  virtual engine::Tween GetTween() const { return tween_; }
  /// Creates an empty sequence, makes it current and records it.
  virtual engine::Sequence CreateSequence();
  /// Makes room for the few sequences a node runs at once now, so that its first tween allocates
  /// nothing later (pooled clones that tween as soon as they are handed out call it when made).
  void ReserveSequences();
  /// Kills it (completing it first when `complete`) and forgets it.
  virtual void DestroySequence(engine::Sequence sequence, bool complete);
  virtual void PauseSequence(engine::Sequence sequence);
  virtual void ResumeSequence(engine::Sequence sequence);
  /// No effect; returns an empty sequence (the list only evaluates its builders in order).
  virtual engine::Sequence Spawn(std::initializer_list<engine::Tween> tweens);
  /// Closes the current sequence (unscaled time on the "UI" layer) and returns it; it is no
  /// longer current. The list's values are not used: it evaluates the builders in order.
  virtual engine::Sequence Sequence(std::initializer_list<engine::Tween> tweens);
  /// Sequence({}) for a sequence built by earlier calls; Sequence(x) for a single builder.
  engine::Sequence Sequence() { return Sequence(std::initializer_list<engine::Tween>{}); }
  engine::Sequence Sequence(engine::Tween tween) { return Sequence({tween}); }
  /// Refused: plain arguments are evaluated in no fixed order. Use Sequence({a, b, c}).
  template <class... Args>
    requires(sizeof...(Args) > 1)
  engine::Sequence Sequence(Args&&...) {
    static_assert(sizeof...(Args) == 0, "Tweener::Sequence: list the builders in braces, Sequence({a, b, c})");
    return {};
  }
  /// The current sequence; CreateSequence() first when there is none.
  virtual engine::Sequence GetSequence();
  /// Last to first: every sequence is destroyed with `complete`, except, when `reset` is false,
  /// those named "button.animation" (they keep running, untracked). The list is emptied.
  virtual void StopTweens(bool reset, bool complete);
  /// PauseSequence / ResumeSequence on every sequence, last to first.
  virtual void PauseTweens();
  virtual void ResumeTweens();
  /// DestroySequence on every sequence with this id, last to first.
  virtual void StopTween(std::string_view name, bool complete);
  /// Every sequence the entity tracks, in creation order.
  virtual const std::vector<engine::Sequence>& GetTweens() const { return sequences_; }
  /// The most recently created tracked sequence with this id that is playing; empty if none.
  virtual engine::Sequence GetTween(std::string_view name) const;

  /// The tween engine the entity builds with (TweensManager's, attached to this world).
  engine::TweenEngine& GetTweenEngine() const;

 protected:
  /// The disable hook: StopTweens(true, false).
  void OnDisable() override;
  /// Kills every sequence and tween started by this entity, tracked or not.
  void OnDestroy() override;

  /// Appends `tween` to the current sequence (creating it) and records it as the last tween.
  engine::Tween Add(engine::Tween tween);

 private:
  std::vector<engine::Sequence> sequences_;
  engine::Tween tween_;
  engine::Sequence sequence_;          // current one; empty when none
  std::uint64_t sequenceStep_ = 0;     // TweensManager step count when it was created
  bool startedTweens_ = false;         // built anything: the engine may hold tweens targeting it
};

}  // namespace Orvane::Entities
