#pragma once
// engine::TweenEngine — owns every tween and sequence and steps them once per frame.
//
//   TweenEngine tweens;                 // 500 tweens and 100 sequences reserved
//   tweens.Attach(world);               // stepped in FramePhase::AfterUpdate
//   Sequence s = tweens.CreateSequence();
//   s.Append(Move(tweens, t, {0, 2, 0}, 0.5f).SetEase(Ease::OutQuart))
//    .AppendInterval(0.25f)
//    .AppendCallback([this] { OnLanded(); });
//
// Frame loop: either Attach it to a World (it steps after every Update and routine, before
// LateUpdate, with the clock's scaled and unscaled delta), or call Step yourself once per frame.
//
// Memory: pools are reserved up front and grow only when more tweens, sequences or callbacks are
// alive at once than they hold. Starting, stepping, completing and killing tweens and sequences
// does not touch the heap otherwise (callbacks are stored inline, see Callback).
//
// Lifetime: a tween writes to its Setter's object every step. When that object is disabled or
// destroyed, its owner kills the tweens and sequences that write to it first (KillTarget, or its
// own handles). Destroying the engine destroys everything without calling any callback.
//
// Everything runs on the main thread.

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Setter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class World;

namespace tween_detail {
class State;
}

struct TweenSettings {
  std::uint32_t tweenCapacity = 500;     ///< tweens reserved up front
  std::uint32_t sequenceCapacity = 100;  ///< sequences reserved up front
  Ease defaultEase = Ease::Linear;       ///< the ease of every new tween
};

struct ShakeOptions {
  Vector3 strength = Vector3::One();  ///< largest offset per axis (units; degrees for angles)
  int vibrato = 10;                   ///< shakes per second
  float randomness = 90.0f;           ///< degrees, 0..180: how far each shake strays from the opposite of the last
  bool fade = true;                   ///< shakes shrink towards the end
};

class TweenEngine {
 public:
  explicit TweenEngine(const TweenSettings& settings = {});
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // --- Frame loop -------------------------------------------------------------------------

  /// Steps this engine every frame of `world` in FramePhase::AfterUpdate (and follows its
  /// frames, see FollowFrames). The world must outlive the attachment: Detach (or destroy the
  /// engine) before destroying the world.
  void Attach(World& world);
  void Detach();
  /// Advances every playing tween and sequence: scaled ones by `scaledDelta`, unscaled ones by
  /// `unscaledDelta` (seconds, usually 1/60; negative counts as 0). Tweens and sequences made
  /// during a step start at the next one.
  void Step(float scaledDelta, float unscaledDelta);
  /// For an engine stepped once per frame of `world` (null: none): a sequence starts playing in
  /// the frame after the one it was made in, whether it was made in an Update before the step,
  /// in a callback during it, or after it; one made between frames starts in the next frame.
  /// The world must outlive this; Attach sets it.
  void FollowFrames(const World* world);

  // --- Tweens ------------------------------------------------------------------------------
  // T is float, Vector2, Vector3, Vector4, Color or Quaternion (quaternions turn the shortest
  // way); it is taken from the values, so setters and getters may be plain lambdas. Durations are seconds >= 0
  // (std::invalid_argument otherwise, or for an empty setter or getter).

  /// From `from` to `to`.
  template <class T>
  Tween To(const std::type_identity_t<Setter<T>>& set, const T& from, const T& to, float duration) {
    float a[4] = {};
    float b[4] = {};
    TweenValue<T>::Pack(from, a);
    TweenValue<T>::Pack(to, b);
    return Make(TweenValue<T>::kind, Mode::To, set.data(), nullptr, a, b, duration);
  }
  /// From the getter's value when the tween starts, to `to`.
  template <class T>
  Tween To(const std::type_identity_t<Getter<T>>& get, const std::type_identity_t<Setter<T>>& set, const T& to,
           float duration) {
    float b[4] = {};
    TweenValue<T>::Pack(to, b);
    return Make(TweenValue<T>::kind, Mode::ToFromStart, set.data(), &get.data(), nullptr, b, duration);
  }
  /// Adds `amount` over the duration to whatever the value is meanwhile: two By tweens on one
  /// value add up, and changes made by others in between are kept (a To tween on the same value
  /// overwrites them, though). Not for quaternions (see ByAngles).
  template <class T>
  Tween By(const std::type_identity_t<Getter<T>>& get, const std::type_identity_t<Setter<T>>& set,
           const T& amount, float duration) {
    static_assert(!std::is_same_v<T, Quaternion>, "TweenEngine::By: rotate by Euler angles with ByAngles");
    float b[4] = {};
    TweenValue<T>::Pack(amount, b);
    return Make(TweenValue<T>::kind, Mode::By, set.data(), &get.data(), nullptr, b, duration);
  }
  /// Turns a rotation by Euler angles in degrees (Z, X, Y order) over the duration; angles past
  /// 180 turn that far. Blends like By: each step's turn is applied on top of the current rotation.
  Tween ByAngles(const Getter<Quaternion>& get, const Setter<Quaternion>& set, const Vector3& degrees, float duration);
  /// Shakes a value around wherever it is meanwhile, ending where it would be without the shake.
  /// Like By, it adds its growth each step, so it blends with By tweens; a To tween on the same
  /// value overwrites it.
  Tween Shake(const Getter<Vector3>& get, const Setter<Vector3>& set, float duration, const ShakeOptions& options);
  /// Shakes a rotation by Euler angles of up to options.strength degrees.
  Tween ShakeAngles(const Getter<Quaternion>& get, const Setter<Quaternion>& set, float duration,
                    const ShakeOptions& options);

  // --- Sequences ---------------------------------------------------------------------------

  /// An empty sequence; it starts playing at the next Step.
  Sequence CreateSequence();

  // --- Everything at once ------------------------------------------------------------------
  // These act on tweens on their own and on sequences (a tween in a sequence goes with it).

  void PauseAll();
  /// Plays everything, including what was paused one by one.
  void PlayAll();
  /// Kills everything; with `complete`, completes each first.
  void KillAll(bool complete = false);
  void CompleteAll();

  // --- Sequences by id (each returns how many sequences it acted on) -----------------------

  int Pause(std::string_view id);
  int Play(std::string_view id);
  int Kill(std::string_view id, bool complete = false);
  int Complete(std::string_view id);
  /// The most recently created live sequence with this id; a stale handle when there is none.
  Sequence Find(std::string_view id);

  /// Kills every tween on its own whose target is `target`, and every sequence whose target is
  /// `target` or that holds such a tween; with `complete`, completes each first. Returns how many
  /// tweens and sequences it killed.
  int KillTarget(const void* target, bool complete = false);

  // --- Settings and counts -----------------------------------------------------------------

  /// Makes room for at least this many tweens and sequences alive at once (never shrinks).
  void Reserve(std::uint32_t tweens, std::uint32_t sequences);
  void SetDefaultEase(Ease ease);
  Ease defaultEase() const;
  std::uint32_t tweenCapacity() const;
  std::uint32_t sequenceCapacity() const;
  /// Tweens alive (on their own or in sequences).
  std::uint32_t liveTweenCount() const;
  std::uint32_t liveSequenceCount() const;

 private:
  friend class Tween;
  friend class Sequence;

  enum class Mode : std::uint8_t { To, ToFromStart, By };
  Tween Make(TweenValueKind kind, Mode mode, const tween_detail::Accessor& set, const tween_detail::Accessor* get,
             const float* from, const float* to, float duration);

  std::unique_ptr<tween_detail::State> state_;
  World* world_ = nullptr;
  std::uint32_t systemId_ = 0;
};

}  // namespace engine
