/*
 * Turns a C++ type's runtime information into a readable dotted name for messages.
 */
#include "framework/entities/EntityType.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace Orvane {

std::string FullTypeName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free. The view taken next may point
  // into this buffer, so it must live until the loop ends.
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                         &std::free);
  const std::string_view name = status == 0 && demangled ? demangled.get() : type.name();
  // The system's names are dotted ("Orvane.Managers"), as messages show them.
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    // A pair of colons becomes one dot, so A::B gives A.B.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

std::string EntityType::FullName() const { return FullTypeName(*type); }

}  // namespace Orvane
