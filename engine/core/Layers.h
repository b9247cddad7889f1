#pragma once
// engine::Layers — the names of the 32 object layers (GameObject::layer() is an index 0..31).
//
// Defaults: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Ground";
// every other layer is unnamed (""). Content refers to layers by name; physics and rendering by
// index. The table is process-wide, like the layers themselves.

#include <string>
#include <string_view>

namespace engine::Layers {

inline constexpr int kCount = 32;

/// The index of the first layer with this exact name, -1 when no layer has it ("" is never a name).
int NameToLayer(std::string_view name);
/// The name of layer 0..31 ("" when unnamed or outside the range).
const std::string& LayerToName(int layer);
/// Names layer 0..31 (std::out_of_range otherwise); "" makes it unnamed.
void SetName(int layer, std::string name);

}  // namespace engine::Layers
