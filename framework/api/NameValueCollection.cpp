/*
 * Groups values under their keys in a list searched from the front, then flattens that list into a
 * percent-encoded URL query.
 */
#include "framework/api/NameValueCollection.h"

#include <cstdio>

namespace Orvane {

void NameValueCollection::Add(std::string_view key, std::string_view value) {
  for (Entry& entry : entries_) {
    if (entry.key == key) {
      entry.values.emplace_back(value);
      return;
    }
  }
  entries_.push_back({std::string(key), {std::string(value)}});
}

std::string NameValueCollection_ToQueryString::Encode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Without this cast, a byte above 127 would be negative where char is signed and print as more
    // than two hex digits. As UTF-8, "é" becomes "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string NameValueCollection_ToQueryString::ToQueryString(const NameValueCollection& collection) {
  // An empty collection still gives "?".
  std::string query = "?";
  bool first = true;
  for (const NameValueCollection::Entry& entry : collection.entries()) {
    for (const std::string& value : entry.values) {
      if (!first) query += "&";
      first = false;
      query += Encode(entry.key) + "=" + Encode(value);
    }
  }
  return query;
}

}  // namespace Orvane
