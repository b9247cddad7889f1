#pragma once
// engine::YamlFloat, engine::YamlInt — a YAML scalar read as a number, for the hand-written
// readers of small settings files (the template loader has its own typed field loaders).

#include <optional>

#include "engine/resources/YamlDocument.h"

namespace engine {

/// The finite number a scalar holds ("2", "-0.5", "+1e-3"), quoted or not; nullopt for anything
/// else (no scalar, other text, out of float range).
std::optional<float> YamlFloat(const YamlNode& node);
/// The whole number a scalar holds ("12", "-3", "+4"); nullopt for anything else (no scalar,
/// other text, a fraction, out of int range).
std::optional<int> YamlInt(const YamlNode& node);

}  // namespace engine
