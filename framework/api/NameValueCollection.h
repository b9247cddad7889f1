#pragma once
// Orvane::NameValueCollection — keys, each with one or more values, kept in the order the keys
// were first added (values in the order added); and NameValueCollection_ToQueryString, which
// writes one as a URL query.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orvane {

class NameValueCollection {
 public:
  struct Entry {
    std::string key;
    std::vector<std::string> values;
  };

  /// Adds `value` to `key` (a new key goes last).
  void Add(std::string_view key, std::string_view value);
  const std::vector<Entry>& entries() const { return entries_; }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

class NameValueCollection_ToQueryString {
 public:
  /// "?" then key=value pairs joined by "&": every key in order, one pair per value in order,
  /// keys and values percent-encoded (RFC 3986 unreserved characters stay; a space is "%20").
  static std::string ToQueryString(const NameValueCollection& collection);
  /// The percent-encoding used for keys and values.
  static std::string Encode(std::string_view text);
};

}  // namespace Orvane
