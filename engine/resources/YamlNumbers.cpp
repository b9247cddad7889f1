/*
 * Reads a scalar node's text as a float or int through one template over std::from_chars, which
 * must consume the whole text.
 */
#include "engine/resources/YamlNumbers.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// from_chars takes a leading '-' but no '+'.
std::string_view WithoutPlus(std::string_view text) {
  // "+4" becomes "4"; "+-4" keeps its plus, so parsing refuses it.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

template <class T>
std::optional<T> Parse(const YamlNode& node) {
  if (!node.IsScalar()) return std::nullopt;
  const std::string_view text = WithoutPlus(node.Scalar());
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing text fails: "1.5" read as int stops at the dot.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<float> YamlFloat(const YamlNode& node) {
  const std::optional<float> value = Parse<float>(node);
  // std::from_chars accepts "inf" and "nan"; they are refused here.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::optional<int> YamlInt(const YamlNode& node) { return Parse<int>(node); }

}  // namespace engine
