/*
 * Checks raw YAML text in two passes before any parsing: one decodes the bytes and refuses bad
 * UTF-8 and control characters, the other walks the lines to estimate nesting and catch tabs in
 * indentation. The second pass carries state from line to line: an open quote, the flow depth, the
 * open block columns and a block scalar being skipped. Within a line, indentation is handled
 * before characters, and block and flow levels count against one depth limit. The first problem
 * found ends the check with a ResourceError.
 */
#include "engine/resources/YamlPrescan.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/resources/ResourceError.h"

namespace engine::yaml_detail {
namespace {

std::string Hex(std::uint32_t codePoint) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
  return buffer;
}

// Validates UTF-8 and the characters YAML allows: tab, line feed, carriage return and every
// printable code point; C0/C1 controls (but NEL), DEL, surrogates and U+FFFE/U+FFFF are refused.
void CheckCharacters(std::string_view text, std::size_t start, const std::string& fileName) {
  // Columns here count code points, not bytes, and start after a byte order mark: a two-byte
  // character moves the column by one.
  int line = 1;
  int column = 1;
  std::size_t i = start;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::uint32_t cp = 0;
    std::size_t length = 1;
    if (byte < 0x80) {
      cp = byte;
    } else {
      std::uint32_t min = 0;
      if ((byte & 0xE0) == 0xC0) {
        length = 2, cp = byte & 0x1Fu, min = 0x80;
      } else if ((byte & 0xF0) == 0xE0) {
        length = 3, cp = byte & 0x0Fu, min = 0x800;
      } else if ((byte & 0xF8) == 0xF0) {
        length = 4, cp = byte & 0x07u, min = 0x10000;
      } else {
        length = 0;
      }
      // A stray continuation byte or a sequence running past the end fails here, before the loop
      // reads its bytes.
      bool ok = length != 0 && i + length <= text.size();
      for (std::size_t k = 1; ok && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (next & 0x3Fu);
      }
      // `min` refuses overlong forms: the bytes C0 80 decode to 0, below the 0x80 a two-byte
      // sequence must reach.
      if (ok && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
      if (!ok) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "0x%02X", static_cast<unsigned>(byte));
        throw ResourceError(fileName, line, column, std::string("invalid UTF-8 (byte ") + buffer + ")");
      }
    }
    const bool allowed = cp == '\t' || cp == '\n' || cp == '\r' || (cp >= 0x20 && cp < 0x7F) || cp == 0x85 ||
                         (cp >= 0xA0 && cp != 0xFFFE && cp != 0xFFFF);
    if (!allowed) throw ResourceError(fileName, line, column, "control character " + Hex(cp) + " is not allowed");
    if (cp == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += length;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Estimates the nesting of the text without parsing it: flow brackets outside quotes and
// comments, plus the block indentation levels open at each line (compact "- - x" entries
// count one level each). Block scalar content is skipped. The parser's own depth guard is
// exact; this scan stops the worst inputs before the parser builds anything.
class StructureScan {
 public:
  StructureScan(std::string_view text, const std::string& fileName, int maxDepth)
      : text_(text), fileName_(fileName), maxDepth_(maxDepth) {}

  void Run(std::size_t start) {
    std::size_t begin = start;
    // `<=` lets the empty line after a final line feed through; begin then becomes size + 1 and
    // the loop ends.
    while (begin <= text_.size()) {
      std::size_t end = text_.find('\n', begin);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(begin, end - begin);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      Line(line);
      ++lineNumber_;
      begin = end + 1;
    }
  }

 private:
  [[noreturn]] void Fail(std::size_t column, const std::string& message) const {
    throw ResourceError(fileName_, lineNumber_, static_cast<int>(column) + 1, message);
  }

  void CheckDepth(std::size_t column) const {
    // With "a:" and below it "  b: [[1]]", columns 0 and 2 are open and two brackets follow, so
    // the depth is 4.
    const int depth = static_cast<int>(indents_.size()) + flowDepth_;
    if (depth > maxDepth_) Fail(column, "nesting is deeper than " + std::to_string(maxDepth_) + " levels");
  }

  void Line(std::string_view line) {
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    std::size_t content = indent;
    while (content < line.size() && IsBlank(line[content])) ++content;
    const bool blank = content == line.size();

    // Blank lines never end a block scalar. After "text: |" at column 0, lines indented by one or
    // more are skipped, and the next non-blank line at column 0 is scanned as structure again.
    if (blockScalarParent_ >= 0) {
      if (blank || static_cast<int>(indent) > blockScalarParent_) return;  // scalar content
      blockScalarParent_ = -1;
    }
    // `content` lies past spaces and tabs alike, so a tab after leading spaces is found too. Lines
    // that continue a quoted value may start with tabs.
    if (quote_ == 0 && !blank) {
      for (std::size_t i = 0; i < content; ++i)
        if (line[i] == '\t') Fail(i, "tab character in indentation; indent with spaces");
    }
    // Inside quotes or brackets, indentation opens no block level; comment lines must not close
    // one.
    if (quote_ == 0 && flowDepth_ == 0 && !blank && line[content] != '#') Indentation(line, indent);
    Characters(line, indent);
  }

  void Indentation(std::string_view line, std::size_t indent) {
    // A level that starts with '[' or '{' is the flow collection itself, counted by Characters.
    auto opensFlow = [&](std::size_t at) { return at < line.size() && (line[at] == '[' || line[at] == '{'); };
    const int column = static_cast<int>(indent);
    while (!indents_.empty() && indents_.back() > column) indents_.pop_back();
    // indents_ stays strictly ascending: with 0, 2, 4 open, a line at column 2 drops 4 and reuses
    // 2, while one at column 3 leaves 0, 2, 3.
    if ((indents_.empty() || indents_.back() < column) && !opensFlow(indent)) indents_.push_back(column);
    // "- - - x": each compact entry opens one more level.
    std::size_t i = indent;
    while (i < line.size() && (line[i] == '-' || line[i] == '?') && i + 1 < line.size() && line[i + 1] == ' ') {
      i += 2;
      while (i < line.size() && line[i] == ' ') ++i;
      if (i >= line.size() || opensFlow(i)) break;
      // "- - x" at column 0 opens columns 0, 2 and 4; a following line at column 0 drops the last
      // two again.
      indents_.push_back(static_cast<int>(i));
    }
    CheckDepth(indent);
  }

  void Characters(std::string_view line, std::size_t indent) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (quote_ == '"') {
        if (c == '\\') {
          // The escaped character is skipped, so \" does not close the quote.
          ++i;
        } else if (c == '"') {
          quote_ = 0;
        }
        continue;
      }
      if (quote_ == '\'') {
        if (c == '\'') {
          if (i + 1 < line.size() && line[i + 1] == '\'') {
            ++i;
          } else {
            quote_ = 0;
          }
        }
        continue;
      }
      // In block context a quote or bracket inside plain text, as in "don't" or "a[0]", opens
      // nothing; within a flow collection a bracket or comma just before also starts a token, as
      // in ["a","b"].
      const bool atTokenStart = i == 0 || IsBlank(line[i - 1]) ||
                                (flowDepth_ > 0 && (line[i - 1] == '[' || line[i - 1] == '{' || line[i - 1] == ','));
      if (c == '#' && (i == 0 || IsBlank(line[i - 1]))) return;  // comment to the end of the line
      if ((c == '"' || c == '\'') && atTokenStart) {
        quote_ = c;
      } else if ((c == '[' || c == '{') && (flowDepth_ > 0 || atTokenStart)) {
        ++flowDepth_;
        CheckDepth(i);
      } else if ((c == ']' || c == '}') && flowDepth_ > 0) {
        --flowDepth_;
      } else if ((c == '|' || c == '>') && flowDepth_ == 0 && atTokenStart && EndsBlockHeader(line, i + 1)) {
        // The line's indentation counts, not the column of the '|': for "  a: |" it is 2.
        blockScalarParent_ = static_cast<int>(indent);
        return;
      }
    }
  }

  // After '|' or '>': indentation/chomping indicators, then only blanks or a comment.
  static bool EndsBlockHeader(std::string_view line, std::size_t i) {
    while (i < line.size() && (line[i] == '-' || line[i] == '+' || (line[i] >= '0' && line[i] <= '9'))) ++i;
    if (i < line.size() && !IsBlank(line[i])) return false;
    while (i < line.size() && IsBlank(line[i])) ++i;
    return i == line.size() || line[i] == '#';
  }

  std::string_view text_;
  const std::string& fileName_;
  int maxDepth_;
  int lineNumber_ = 1;
  int flowDepth_ = 0;
  // The open quote character, or 0; kept between lines because a quoted value may span several.
  char quote_ = 0;
  int blockScalarParent_ = -1;  // indentation of the line that opened a block scalar
  std::vector<int> indents_;
};

}  // namespace

std::size_t Prescan(std::string_view text, const std::string& fileName, const YamlLimits& limits) {
  // Comes first, so both passes run over a text of bounded size.
  if (text.size() > limits.maxBytes) {
    throw ResourceError(fileName, 0, 0,
                        "is " + std::to_string(text.size()) + " bytes; YAML files are limited to " +
                            std::to_string(limits.maxBytes) + " bytes");
  }
  const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  CheckCharacters(text, start, fileName);
  StructureScan(text, fileName, limits.maxDepth).Run(start);
  return start;
}

}  // namespace engine::yaml_detail
