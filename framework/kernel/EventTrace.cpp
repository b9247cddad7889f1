/*
 * Turns payload values into trace text by appending to a string the caller supplies, with the
 * vector and item overloads built from simpler pieces. The hook is one static pointer that SetHook
 * swaps.
 */
#include "framework/kernel/EventTrace.h"

#include <charconv>
#include <cmath>

namespace Orvane {
namespace {

void AppendNumber(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out += std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    return;
  }
  // The longest finite float needs 43 characters here: a sign, 39 integer digits, the point and
  // two decimals.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  // Up to two decimals: 1.50 -> 1.5, 2.00 -> 2, -0.00 -> 0.
  while (text.back() == '0') text.remove_suffix(1);
  // Trimming zeros stops at the point, so 100.00 becomes "100." and then "100", its integer zeros
  // intact.
  if (text.back() == '.') text.remove_suffix(1);
  if (text == "-0") text = "0";
  out += text;
}

}  // namespace

EventTrace::Hook EventTrace::SetHook(Hook newHook) {
  const Hook previous = hook;
  hook = newHook;
  return previous;
}

void AppendTraceValue(std::string& out, bool value) { out += value ? "True" : "False"; }

void AppendTraceValue(std::string& out, int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void AppendTraceValue(std::string& out, const std::string& value) { out += value; }

void AppendTraceValue(std::string& out, engine::Vector2 value) {
  out += '(';
  AppendNumber(out, value.x);
  out += ", ";
  AppendNumber(out, value.y);
  out += ')';
}

void AppendTraceValue(std::string& out, const ItemData& value) {
  out += value.groupName;
  out += ' ';
  out += value.itemName;
  out += ' ';
  // The cast selects the int overload.
  AppendTraceValue(out, static_cast<int>(value.itemIndex));
}

}  // namespace Orvane
