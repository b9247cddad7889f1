#pragma once
// Orvane::ClassName — the short class name of a C++ type, as states and presentations are named.
//
// A state is registered, switched to and reported under the short name of its class: the last
// component of its qualified name without template arguments ("Menu" for
// Orvane::Application::Controllers::GlobalStateMachine::Menu). Names are taken from the type's
// run-time type information once and cached for the process.

#include <string>
#include <string_view>
#include <typeinfo>

namespace Orvane {

/// The short name of `type` ("GlobalStateMachine::Menu" -> "Menu", "Box<int>" -> "Box").
const std::string& ShortClassName(const std::type_info& type);

/// Whether `type` is an instance of a class template (its last name component has template
/// arguments).
bool IsGenericClass(const std::type_info& type);

/// The short name of T (cached per T: no lookup after the first call).
template <class T>
const std::string& ShortNameOf() {
  static const std::string& name = ShortClassName(typeid(T));
  return name;
}

namespace detail {
/// The last component of a demangled qualified name, template arguments included.
std::string_view LastNameComponent(std::string_view qualifiedName);
}  // namespace detail

}  // namespace Orvane
