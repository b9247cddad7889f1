/*
 * Evaluates an ease at a clamped progress value and converts eases to and from their names, using
 * the enumerator's value as the index into one shared table.
 */
#include "engine/tween/Ease.h"

#include <array>

#include "engine/tween/EaseFunctions.h"

namespace engine {
namespace {

// In enumeration order; a test checks that every name parses back to its ease.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

float EvaluateEase(Ease ease, float t) {
  // NaN fails both comparisons and is passed on unchanged.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  return ease_detail::Evaluate(ease, t);
}

std::string_view EaseName(Ease ease) {
  // Values past the table give an empty name.
  const auto index = static_cast<std::size_t>(ease);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

bool TryParseEase(std::string_view name, Ease& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) {
      // The index is the enumerator's value: "InQuad" is found at 4. Matching is case-sensitive,
      // and `out` stays untouched when nothing matches.
      out = static_cast<Ease>(i);
      return true;
    }
  }
  return false;
}

}  // namespace engine
