/*
 * Turns YAML scalars and lists into typed field values, and writes some of them back as text. The
 * loaders in field_detail are shared: the templates in FieldKinds.h pass them a type's limits or
 * element count and then cast or pack the result, while the FieldTraits members here handle the
 * kinds that need more than that. Bad input leaves through LoadContext::Expected, which throws, so
 * code after such a call can rely on the check. Nothing is kept between calls except the field
 * path inside the context.
 */
#include "engine/resources/FieldKinds.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {
namespace {

// Folds only A to Z, so the result does not depend on the locale, and bytes outside ASCII must
// match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Splits an optional sign off a number's text; `negative` tells which.
std::string_view SplitSign(std::string_view text, bool& negative) {
  negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  return text;
}

// Parses the digits of an unsigned integer ("12", "0x1F"); false when not one or out of range.
bool ParseMagnitude(std::string_view digits, unsigned long long& value) {
  int base = 10;
  // A bare "0x" is too short to count as hex; it is read as decimal, stops at the x and fails. A
  // leading zero alone does not change the base, so "010" is 10.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  if (digits.empty()) return false;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  // The end pointer must reach the end of the text, or "12px" would pass as 12. A second sign, as
  // in "+-5", fails too, since from_chars takes no minus for an unsigned type.
  return result.ec == std::errc() && result.ptr == digits.data() + digits.size();
}

// The upper bound is unsigned so that the largest 64-bit unsigned limit prints correctly.
std::string IntegerRange(long long min, unsigned long long max) {
  return "an integer from " + std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

namespace field_detail {

// Reads the sign and the magnitude separately, so that hex can carry a sign ("-0x10" is -16) and
// the range check happens before any conversion to signed.
long long LoadSigned(const YamlNode& node, LoadContext& context, long long min, long long max) {
  if (!node.IsScalar()) context.Expected(node, "an integer");
  bool negative = false;
  unsigned long long magnitude = 0;
  if (!ParseMagnitude(SplitSign(node.Scalar(), negative), magnitude)) {
    context.Expected(node, "an integer");
  }
  // Negating min directly would overflow for the lowest long long, so 1 is added before the
  // negation and again after it. For min -128 this gives 127 + 1 = 128, one more than the positive
  // side allows.
  const auto maxMagnitude = negative ? static_cast<unsigned long long>(-(min + 1)) + 1 : static_cast<unsigned long long>(max);
  if (magnitude > maxMagnitude) context.Expected(node, IntegerRange(min, static_cast<unsigned long long>(max)));
  if (!negative) return static_cast<long long>(magnitude);
  // The magnitude of min may not fit in a long long, so that case returns min itself instead of
  // negating.
  return magnitude == static_cast<unsigned long long>(-(min + 1)) + 1 ? min : -static_cast<long long>(magnitude);
}

unsigned long long LoadUnsigned(const YamlNode& node, LoadContext& context, unsigned long long max) {
  if (!node.IsScalar()) context.Expected(node, "an integer");
  bool negative = false;
  unsigned long long magnitude = 0;
  if (!ParseMagnitude(SplitSign(node.Scalar(), negative), magnitude)) {
    context.Expected(node, "an integer");
  }
  // "-0" is accepted as 0; any other negative number is out of range.
  if ((negative && magnitude != 0) || magnitude > max) context.Expected(node, IntegerRange(0, max));
  return magnitude;
}

double LoadNumber(const YamlNode& node, LoadContext& context, bool asFloat) {
  if (!node.IsScalar()) context.Expected(node, "a number");
  std::string_view text = node.Scalar();
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);  // from_chars takes only '-'
    // With the plus removed, from_chars would accept the rest of "+-5" as -5.
    if (!text.empty() && text.front() == '-') context.Expected(node, "a number");
  }
  if (text.empty()) context.Expected(node, "a number");
  double value = 0;
  std::from_chars_result result{};
  // Parsing straight to float rounds once and applies float's own limits: 1e39 is refused here but
  // is valid for a double.
  if (asFloat) {
    float f = 0;
    result = std::from_chars(text.data(), text.data() + text.size(), f);
    value = f;
  } else {
    result = std::from_chars(text.data(), text.data() + text.size(), value);
  }
  if (result.ec == std::errc::result_out_of_range) {
    context.Expected(node, asFloat ? "a number within float range" : "a number within double range");
  }
  // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    context.Expected(node, "a number");
  }
  return value;
}

// Returns the first matching index, so with names that differ only in case the earlier entry wins.
// Anything else, including a node that is not a scalar, fails with the full list, such as "one of
// A, B or C".
std::size_t LoadEnumIndex(const YamlNode& node, LoadContext& context, std::size_t count,
                          std::string_view (*nameAt)(std::size_t)) {
  if (node.IsScalar()) {
    for (std::size_t i = 0; i < count; ++i)
      if (EqualsIgnoringCase(node.Scalar(), nameAt(i))) return i;
  }
  std::string names;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) names += i + 1 == count ? " or " : ", ";
    names += nameAt(i);
  }
  context.Expected(node, "one of " + names);
}

std::size_t SequenceLength(const YamlNode& node, LoadContext& context, std::string_view expected) {
  if (node.IsNull()) return 0;
  if (!node.IsSequence()) context.Expected(node, expected);
  return node.size();
}

// Elements are written as they are read, so a failure part way leaves `out` partly filled. The
// callers pass a local array and assign the field afterwards, which keeps the field's old value on
// failure.
void LoadFloats(const YamlNode& node, LoadContext& context, float* out, std::size_t count, std::string_view expected) {
  if (!node.IsSequence() || node.size() != count) context.Expected(node, expected);
  for (std::size_t i = 0; i < count; ++i) {
    // Adds the index to the field path, so an error names the element, as in "scale[1]".
    LoadContext::Scope scope(context, i);
    out[i] = static_cast<float>(LoadNumber(node[i], context, true));
  }
}

void DumpFloats(const float* values, std::size_t count, DumpContext& context) {
  context.Raw("[");
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) context.Raw(", ");
    context.Number(values[i]);
  }
  context.Raw("]");
}

}  // namespace field_detail

void FieldTraits<bool>::Load(bool& value, const YamlNode& node, LoadContext& context) {
  if (node.IsScalar()) {
    const std::string_view text = node.Scalar();
    for (const char* yes : {"true", "yes", "on"}) {
      if (EqualsIgnoringCase(text, yes)) {
        value = true;
        return;
      }
    }
    for (const char* no : {"false", "no", "off"}) {
      if (EqualsIgnoringCase(text, no)) {
        value = false;
        return;
      }
    }
    // Without this option "y" and "n" fall through to the error below.
    if (context.options().singleLetterBooleans) {
      if (EqualsIgnoringCase(text, "y")) {
        value = true;
        return;
      }
      if (EqualsIgnoringCase(text, "n")) {
        value = false;
        return;
      }
    }
  }
  context.Expected(node, "true or false");
}

void FieldTraits<std::string>::Load(std::string& value, const YamlNode& node, LoadContext& context) {
  if (node.IsNull()) {
    value.clear();
    return;
  }
  if (!node.IsScalar()) context.Expected(node, "a text");
  // Scalars that look like numbers or booleans are kept as their text.
  value.assign(node.Scalar());
}

void FieldTraits<Color>::Load(Color& c, const YamlNode& node, LoadContext& context) {
  static constexpr std::string_view kExpected = "a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\")";
  if (node.IsScalar()) {
    // TryParseHex takes a C string, so the view is copied to get a terminating null.
    const std::string text(node.Scalar());
    if (text.size() < 2 || text.front() != '#' || !Color::TryParseHex(text.c_str(), c)) context.Expected(node, kExpected);
    return;
  }
  if (!node.IsSequence() || (node.size() != 3 && node.size() != 4)) context.Expected(node, kExpected);
  // Alpha starts at 1, so a list of three numbers gives an opaque colour.
  float f[4] = {0, 0, 0, 1};
  field_detail::LoadFloats(node, context, f, node.size(), kExpected);
  c = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<Color>::Dump(const Color& c, DumpContext& context) {
  const float f[4] = {c.r, c.g, c.b, c.a};
  field_detail::DumpFloats(f, 4, context);
}

void FieldTraits<Quaternion>::Load(Quaternion& q, const YamlNode& node, LoadContext& context) {
  float f[3];
  field_detail::LoadFloats(node, context, f, 3, "a list of 3 numbers (Euler degrees)");
  q = Quaternion::Euler(f[0], f[1], f[2]);
}

void FieldTraits<Quaternion>::Dump(const Quaternion& q, DumpContext& context) {
  // Rounded to 1/10000 degree: the conversion's float noise would make every dump differ.
  const Vector3 e = q.EulerAngles();
  auto round = [](float degrees) {
    const float r = std::round(degrees * 10000.0f) / 10000.0f;
    // Rounding can reach a full turn: 359.99997 becomes 360, which is written as 0 so that it
    // matches an angle just above zero.
    return r >= 360.0f ? r - 360.0f : r;
  };
  const float f[3] = {round(e.x), round(e.y), round(e.z)};
  field_detail::DumpFloats(f, 3, context);
}

}  // namespace engine
