#pragma once
// Ready-made tweens of plain values: a value handed to a callback each step, an alpha (fade)
// and a colour, both through a getter and a setter, so that they work for any object that has
// an alpha or a colour (renderers, UI graphics, materials).

#include <type_traits>

#include "engine/core/Color.h"
#include "engine/tween/Setter.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEngine.h"

namespace engine {

/// Hands a value going from `from` to `to` to `onValue` every step (float, Vector2, Vector3,
/// Vector4, Color or Quaternion).
template <class T>
Tween Value(TweenEngine& engine, const T& from, const T& to, float duration,
            const std::type_identity_t<Setter<T>>& onValue) {
  return engine.To<T>(onValue, from, to, duration);
}

/// Fades an alpha from its value when the tween starts to `to`.
Tween Fade(TweenEngine& engine, const Getter<float>& alpha, const Setter<float>& setAlpha, float to, float duration);

/// Changes a colour from its value when the tween starts to `to`.
Tween ColorTo(TweenEngine& engine, const Getter<Color>& color, const Setter<Color>& setColor, const Color& to,
              float duration);

}  // namespace engine
