#include "framework/statemachines/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Orvane {
namespace {

struct NameInfo {
  std::string shortName;
  bool generic = false;
};

std::string Demangle(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

const NameInfo& Info(const std::type_info& type) {
  // Main thread only, like everything that names states; entries are never removed, so the
  // references handed out stay valid.
  static std::unordered_map<std::type_index, NameInfo> cache;
  const auto found = cache.find(std::type_index(type));
  if (found != cache.end()) return found->second;
  const std::string qualified = Demangle(type);
  const std::string_view last = detail::LastNameComponent(qualified);
  NameInfo info;
  const std::size_t templateStart = last.find('<');
  info.generic = templateStart != std::string_view::npos;
  info.shortName = std::string(last.substr(0, templateStart));
  return cache.emplace(std::type_index(type), std::move(info)).first->second;
}

}  // namespace

namespace detail {

std::string_view LastNameComponent(std::string_view qualifiedName) {
  // The last "::" outside template arguments and parameter lists ("(anonymous namespace)::A",
  // "Outer<N::X>::Inner", "f()::Local").
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
    const char c = qualifiedName[i];
    if (c == '<' || c == '(' || c == '{' || c == '[') {
      ++depth;
    } else if (c == '>' || c == ')' || c == '}' || c == ']') {
      --depth;
    } else if (depth == 0 && c == ':' && i + 1 < qualifiedName.size() && qualifiedName[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return qualifiedName.substr(start);
}

}  // namespace detail

const std::string& ShortClassName(const std::type_info& type) { return Info(type).shortName; }

bool IsGenericClass(const std::type_info& type) { return Info(type).generic; }

}  // namespace Orvane
