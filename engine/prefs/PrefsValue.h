#pragma once
// One stored value of the preferences store; the alternative held is the value's type.

#include <cstdint>
#include <string>
#include <variant>

namespace engine {

using PrefsValue = std::variant<std::int32_t, float, std::string>;

}  // namespace engine
