/*
 * Both helpers forward to the engine's getter-and-setter To, fixing the value type as float or
 * Color and keeping no state themselves.
 */
#include "engine/tween/ValueTweens.h"

namespace engine {

Tween Fade(TweenEngine& engine, const Getter<float>& alpha, const Setter<float>& setAlpha, float to, float duration) {
  return engine.To<float>(alpha, setAlpha, to, duration);
}

Tween ColorTo(TweenEngine& engine, const Getter<Color>& color, const Setter<Color>& setColor, const Color& to,
              float duration) {
  return engine.To<Color>(color, setColor, to, duration);
}

}  // namespace engine
