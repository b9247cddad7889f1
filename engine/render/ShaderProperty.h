#pragma once
// engine::ShaderProperty — process-wide ids for shader property and keyword names.
//
// Materials, property blocks and the shader globals store values under these ids so that a
// draw never compares strings. The same name gives the same id for the whole process.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

using ShaderPropertyId = std::uint32_t;

namespace ShaderProperty {

/// The id of `name` (made on first use; no allocation once a name is known).
ShaderPropertyId ToId(std::string_view name);
/// The name an id was made from; std::out_of_range for an id ToId never returned.
const std::string& Name(ShaderPropertyId id);

}  // namespace ShaderProperty
}  // namespace engine
