#pragma once
// Orvane::Material_Color — a material's main colour ("_BaseColor") set opaque: the alpha is
// always 1, whatever colour is given (fades set the alpha on their own).

#include "engine/core/Color.h"

namespace engine {
class Material;
}

namespace Orvane::Material_Color {

/// "_BaseColor" = (r, g, b, 1).
void SetColor(engine::Material& material, float r, float g, float b);
/// "_BaseColor" = (color.r, color.g, color.b, 1); the colour's alpha is not used.
void SetColor(engine::Material& material, const engine::Color& color);

}  // namespace Orvane::Material_Color
