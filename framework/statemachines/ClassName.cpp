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
  // references handed out stay valid. Switching by type looks names up per switch: the first
  // map finds a type_info object by its address without hashing its name; the second is the
  // authority (one type may have more than one type_info object across shared objects).
  static std::unordered_map<const std::type_info*, const NameInfo*> byAddress;
  static std::unordered_map<std::type_index, NameInfo> cache;
  if (const auto known = byAddress.find(&type); known != byAddress.end()) return *known->second;
  if (const auto found = cache.find(std::type_index(type)); found != cache.end()) {
    byAddress.emplace(&type, &found->second);
    return found->second;
  }
  const std::string qualified = Demangle(type);
  const std::string_view last = detail::LastNameComponent(qualified);
  NameInfo info;
  const std::size_t templateStart = last.find('<');
  info.generic = templateStart != std::string_view::npos;
  info.shortName = std::string(last.substr(0, templateStart));
  const NameInfo& stored = cache.emplace(std::type_index(type), std::move(info)).first->second;
  byAddress.emplace(&type, &stored);
  return stored;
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
