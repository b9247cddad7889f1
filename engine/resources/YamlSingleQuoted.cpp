#include "engine/resources/YamlSingleQuoted.h"

#include <cstddef>

namespace engine::yaml_detail {

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

// Appends one line's text with each "''" turned into one quote.
void AppendUnescaped(std::string& out, std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    out += line[i];
    if (line[i] == '\'' && i + 1 < line.size() && line[i + 1] == '\'') ++i;
  }
}

// Splits off the text up to the next line break (LF, CRLF or CR); false when there is none.
bool NextLine(std::string_view& rest, std::string_view& line) {
  const std::size_t end = rest.find_first_of("\r\n");
  if (end == std::string_view::npos) {
    line = rest;
    rest = {};
    return false;
  }
  line = rest.substr(0, end);
  const std::size_t breakLength = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1;
  rest.remove_prefix(end + breakLength);
  return true;
}

}  // namespace

std::string SingleQuotedValue(std::string_view source) {
  std::string out;
  out.reserve(source.size());
  std::string_view rest = source;
  std::string_view line;
  if (!NextLine(rest, line)) {
    AppendUnescaped(out, line);
    return out;
  }
  // The first line keeps its leading white space, the last its trailing white space.
  AppendUnescaped(out, TrimRight(line));
  for (;;) {
    // The lines below a break that hold only white space (not the last: it ends at the quote).
    int emptyLines = 0;
    bool more = NextLine(rest, line);
    while (more && TrimLeft(line).empty()) {
      ++emptyLines;
      more = NextLine(rest, line);
    }
    if (emptyLines == 0) {
      out += ' ';
    } else {
      out.append(static_cast<std::size_t>(emptyLines), '\n');
    }
    if (!more) {
      AppendUnescaped(out, TrimLeft(line));
      return out;
    }
    AppendUnescaped(out, TrimRight(TrimLeft(line)));
  }
}

}  // namespace engine::yaml_detail
