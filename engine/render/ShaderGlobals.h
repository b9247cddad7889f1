#pragma once
// engine::ShaderGlobals — values and keywords seen by every shader (fog globals, fill level).
//
// A draw takes a property from its property block, else its material, else these globals,
// else the shader's default. A keyword is on for a draw when its material or the globals
// enable it. One set per process, like the settings of a real device; Reset() clears it.

#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector4.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/ShaderProperty.h"

namespace engine {

class Texture;

namespace ShaderGlobals {

void SetFloat(std::string_view name, float v);
void SetVector(std::string_view name, const Vector4& v);
void SetColor(std::string_view name, const Color& c);
/// `texture` must stay alive while it is set.
void SetTexture(std::string_view name, const Texture* texture);
/// The global value; zero when none is set.
float GetFloat(std::string_view name);
Vector4 GetVector(std::string_view name);
Color GetColor(std::string_view name);

void EnableKeyword(std::string_view keyword);
void DisableKeyword(std::string_view keyword);
bool IsKeywordEnabled(std::string_view keyword);

const PropertySheet& Values();
/// Enabled global keywords, in the order they were enabled.
const std::vector<ShaderPropertyId>& Keywords();
/// Forgets every value and keyword.
void Reset();

}  // namespace ShaderGlobals
}  // namespace engine
