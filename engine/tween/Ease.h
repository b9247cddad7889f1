#pragma once
// Named eases: curves that map a tween's normalised time 0..1 to its progress. Every ease starts
// at 0 and ends at 1; Back and Elastic overshoot in between.

#include <cstdint>
#include <string_view>

namespace engine {

enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// Number of eases in the enumeration (for tables and loops).
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

/// The progress of `ease` at normalised time `t` (clamped to [0, 1]).
float EvaluateEase(Ease ease, float t);

/// The ease's name as written in data files: "Linear", "InOutSine", "OutQuart", ...
std::string_view EaseName(Ease ease);

/// Looks an ease up by its exact name; false (and `out` untouched) when there is none.
bool TryParseEase(std::string_view name, Ease& out);

}  // namespace engine
