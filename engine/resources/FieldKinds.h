#pragma once
// How each kind of field is read from YAML, copied and written. The YAML forms:
//   integers       12, -3, 0x1F (range-checked for the field's type)
//   float, double  1.5, -2, 1e-3 (finite only)
//   bool           true/false, yes/no, on/off, any case
//   std::string    any scalar; null is ""
//   enums          a name from the enum's ORVANE_ENUM_NAMES table, any case
//   Vector2/3/4    [x, y], [x, y, z], [x, y, z, w]
//   Rect           [x, y, width, height]
//   Color          [r, g, b] or [r, g, b, a] (0..1), or "#RRGGBB" / "#RRGGBBAA"
//   Quaternion     [x, y, z] Euler degrees, applied Z, X, Y
//   std::vector    a list of the element's form; null is empty
//   records        a map of the record's fields; missing keys keep their values

#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector4.h"
#include "engine/resources/FieldContext.h"
#include "engine/resources/FieldVisitor.h"

namespace engine {

/// One entry of an enum's name table.
template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

/// Declares the names of an enum for fields, at namespace scope next to the enum:
///   ORVANE_ENUM_NAMES(Shadows, {Shadows::Off, "Off"}, {Shadows::On, "On"})
#define ORVANE_ENUM_NAMES(Enum, ...)                                                     \
  [[maybe_unused]] inline std::span<const ::engine::EnumName<Enum>> OrvaneEnumNames(Enum) { \
    static constexpr ::engine::EnumName<Enum> kNames[] = {__VA_ARGS__};                  \
    return kNames;                                                                       \
  }

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { OrvaneEnumNames(e) } -> std::convertible_to<std::span<const EnumName<E>>>;
};

namespace field_detail {

long long LoadSigned(const YamlNode& node, LoadContext& context, long long min, long long max);
unsigned long long LoadUnsigned(const YamlNode& node, LoadContext& context, unsigned long long max);
double LoadNumber(const YamlNode& node, LoadContext& context, bool asFloat);
/// Index of the name matching the scalar `node` (any case); fails listing every name.
std::size_t LoadEnumIndex(const YamlNode& node, LoadContext& context, std::size_t count,
                          std::string_view (*nameAt)(std::size_t));
/// Reads a list of exactly `count` numbers into `out`; `expected` describes the form.
void LoadFloats(const YamlNode& node, LoadContext& context, float* out, std::size_t count, std::string_view expected);
void DumpFloats(const float* values, std::size_t count, DumpContext& context);
/// Fails unless `node` is a sequence (or null, which gives 0); returns its length.
std::size_t SequenceLength(const YamlNode& node, LoadContext& context, std::string_view expected);

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                  !std::is_same_v<T, char32_t>;

}  // namespace field_detail

template <field_detail::Integer T>
struct FieldTraits<T> {
  static void Load(T& value, const YamlNode& node, LoadContext& context) {
    if constexpr (std::is_signed_v<T>) {
      value = static_cast<T>(field_detail::LoadSigned(node, context, std::numeric_limits<T>::min(),
                                                       std::numeric_limits<T>::max()));
    } else {
      value = static_cast<T>(field_detail::LoadUnsigned(node, context, std::numeric_limits<T>::max()));
    }
  }
  static void Copy(T& destination, const T& source, CloneContext&) { destination = source; }
  static void Dump(const T& value, DumpContext& context) {
    if constexpr (std::is_signed_v<T>) {
      context.Integer(value);
    } else {
      context.Unsigned(value);
    }
  }
};

template <>
struct FieldTraits<float> {
  static void Load(float& value, const YamlNode& node, LoadContext& context) {
    value = static_cast<float>(field_detail::LoadNumber(node, context, true));
  }
  static void Copy(float& destination, const float& source, CloneContext&) { destination = source; }
  static void Dump(const float& value, DumpContext& context) { context.Number(value); }
};

template <>
struct FieldTraits<double> {
  static void Load(double& value, const YamlNode& node, LoadContext& context) {
    value = field_detail::LoadNumber(node, context, false);
  }
  static void Copy(double& destination, const double& source, CloneContext&) { destination = source; }
  static void Dump(const double& value, DumpContext& context) { context.Number(value); }
};

template <>
struct FieldTraits<bool> {
  static void Load(bool& value, const YamlNode& node, LoadContext& context);
  static void Copy(bool& destination, const bool& source, CloneContext&) { destination = source; }
  static void Dump(const bool& value, DumpContext& context) { context.Bool(value); }
};

template <>
struct FieldTraits<std::string> {
  static void Load(std::string& value, const YamlNode& node, LoadContext& context);
  static void Copy(std::string& destination, const std::string& source, CloneContext&) { destination = source; }
  static void Dump(const std::string& value, DumpContext& context) { context.String(value); }
};

template <NamedEnum E>
struct FieldTraits<E> {
  static void Load(E& value, const YamlNode& node, LoadContext& context) {
    const auto table = OrvaneEnumNames(E{});
    auto nameAt = [](std::size_t i) { return OrvaneEnumNames(E{})[i].name; };
    value = table[field_detail::LoadEnumIndex(node, context, table.size(), nameAt)].value;
  }
  static void Copy(E& destination, const E& source, CloneContext&) { destination = source; }
  static void Dump(const E& value, DumpContext& context) {
    for (const EnumName<E>& entry : OrvaneEnumNames(E{})) {
      if (entry.value == value) {
        context.Raw(entry.name);
        return;
      }
    }
    context.Integer(static_cast<long long>(value));
  }
};

template <>
struct FieldTraits<Vector2> {
  static void Load(Vector2& v, const YamlNode& node, LoadContext& context) {
    float f[2];
    field_detail::LoadFloats(node, context, f, 2, "a list of 2 numbers");
    v = {f[0], f[1]};
  }
  static void Copy(Vector2& destination, const Vector2& source, CloneContext&) { destination = source; }
  static void Dump(const Vector2& v, DumpContext& context) {
    const float f[2] = {v.x, v.y};
    field_detail::DumpFloats(f, 2, context);
  }
};

template <>
struct FieldTraits<Vector3> {
  static void Load(Vector3& v, const YamlNode& node, LoadContext& context) {
    float f[3];
    field_detail::LoadFloats(node, context, f, 3, "a list of 3 numbers");
    v = {f[0], f[1], f[2]};
  }
  static void Copy(Vector3& destination, const Vector3& source, CloneContext&) { destination = source; }
  static void Dump(const Vector3& v, DumpContext& context) {
    const float f[3] = {v.x, v.y, v.z};
    field_detail::DumpFloats(f, 3, context);
  }
};

template <>
struct FieldTraits<Vector4> {
  static void Load(Vector4& v, const YamlNode& node, LoadContext& context) {
    float f[4];
    field_detail::LoadFloats(node, context, f, 4, "a list of 4 numbers");
    v = {f[0], f[1], f[2], f[3]};
  }
  static void Copy(Vector4& destination, const Vector4& source, CloneContext&) { destination = source; }
  static void Dump(const Vector4& v, DumpContext& context) {
    const float f[4] = {v.x, v.y, v.z, v.w};
    field_detail::DumpFloats(f, 4, context);
  }
};

template <>
struct FieldTraits<Rect> {
  static void Load(Rect& r, const YamlNode& node, LoadContext& context) {
    float f[4];
    field_detail::LoadFloats(node, context, f, 4, "a list of 4 numbers (x, y, width, height)");
    r = {f[0], f[1], f[2], f[3]};
  }
  static void Copy(Rect& destination, const Rect& source, CloneContext&) { destination = source; }
  static void Dump(const Rect& r, DumpContext& context) {
    const float f[4] = {r.x, r.y, r.width, r.height};
    field_detail::DumpFloats(f, 4, context);
  }
};

template <>
struct FieldTraits<Color> {
  static void Load(Color& c, const YamlNode& node, LoadContext& context);
  static void Copy(Color& destination, const Color& source, CloneContext&) { destination = source; }
  static void Dump(const Color& c, DumpContext& context);
};

template <>
struct FieldTraits<Quaternion> {
  static void Load(Quaternion& q, const YamlNode& node, LoadContext& context);
  static void Copy(Quaternion& destination, const Quaternion& source, CloneContext&) { destination = source; }
  static void Dump(const Quaternion& q, DumpContext& context);
};

template <FieldKind T>
struct FieldTraits<std::vector<T>> {
  static void Load(std::vector<T>& values, const YamlNode& node, LoadContext& context) {
    const std::size_t count = field_detail::SequenceLength(node, context, "a list");
    values.clear();
    values.resize(count);  // sized once: references into the elements stay valid
    for (std::size_t i = 0; i < count; ++i) {
      LoadContext::Scope scope(context, i);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = false;
        FieldTraits<bool>::Load(b, node[i], context);
        values[i] = b;
      } else {
        FieldTraits<T>::Load(values[i], node[i], context);
      }
    }
  }
  static void Copy(std::vector<T>& destination, const std::vector<T>& source, CloneContext& context) {
    if constexpr (std::is_same_v<T, bool>) {
      destination = source;
    } else {
      destination.resize(source.size());
      for (std::size_t i = 0; i < source.size(); ++i) FieldTraits<T>::Copy(destination[i], source[i], context);
    }
  }
  static void Dump(const std::vector<T>& values, DumpContext& context) {
    context.Raw("[");
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) context.Raw(", ");
      if constexpr (std::is_same_v<T, bool>) {
        context.Bool(values[i]);
      } else {
        FieldTraits<T>::Dump(values[i], context);
      }
    }
    context.Raw("]");
  }
};

/// Records: plain structs with their own static VisitFields (components are not records).
template <class T>
  requires HasVisitFields<T> && (!std::is_base_of_v<Component, T>)
struct FieldTraits<T> {
  static void Load(T& record, const YamlNode& node, LoadContext& context) {
    context.LoadRecord(node, &record, &VisitFieldsOf<T>);
  }
  static void Copy(T& destination, const T& source, CloneContext& context) {
    context.CopyRecord(&destination, &source, &VisitFieldsOf<T>);
  }
  static void Dump(const T& record, DumpContext& context) { context.Record(&record, &VisitFieldsOf<T>); }
};

}  // namespace engine
