#include "engine/tween/ValueTweens.h"

namespace engine {

Tween Fade(TweenEngine& engine, Getter<float> alpha, Setter<float> setAlpha, float to, float duration) {
  return engine.To<float>(alpha, setAlpha, to, duration);
}

Tween ColorTo(TweenEngine& engine, Getter<Color> color, Setter<Color> setColor, const Color& to, float duration) {
  return engine.To<Color>(color, setColor, to, duration);
}

}  // namespace engine
