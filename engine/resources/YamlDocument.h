#pragma once
// engine::YamlDocument, engine::YamlNode — the one YAML reader of the engine and everything
// above it (templates, settings).
//
// A document is parsed once (libfyaml, YAML 1.2) into a tree of our own; every node keeps its
// source mark. The reader is guarded (docs/templates.md lists the rules and why): input over
// 1 MiB, invalid UTF-8, control characters, tabs at the start of a line, nesting deeper than 64
// levels, more than 200,000 nodes after alias expansion, a second document in the same file,
// duplicate keys, empty keys and non-scalar keys are all refused with a ResourceError naming the
// file, line and column; so is a text cut short inside a quoted value. Aliases are kept shared
// (not copied); an alias to a node that contains it is refused.
//
// Scalars keep their text as written; the reader attaches no meaning to them (typed reading is
// the job of the field loaders). Plain, untagged "~", "null", "Null", "NULL" and empty values
// are Null nodes; quoted, block and "!!str" scalars are marked quoted.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// A position in the source text, 1-based; 0 when unknown.
struct YamlMark {
  int line = 0;
  int column = 0;
};

enum class YamlType : std::uint8_t { Null, Scalar, Sequence, Map };

/// The reader's guards. The defaults are what every content file is read with.
struct YamlLimits {
  std::size_t maxBytes = std::size_t{1} << 20;  ///< size of the text
  int maxDepth = 64;                            ///< nested collections
  std::size_t maxNodes = 200'000;               ///< nodes, counting every alias expansion
};

/// A handle to one node of a YamlDocument; valid while the document lives. A default-made
/// handle (or a failed Find) is "absent": not valid(), and behaves as Null.
class YamlNode {
 public:
  YamlNode() = default;

  bool valid() const { return doc_ != nullptr; }
  explicit operator bool() const { return valid(); }
  YamlType type() const;
  bool IsNull() const { return type() == YamlType::Null; }
  bool IsScalar() const { return type() == YamlType::Scalar; }
  bool IsSequence() const { return type() == YamlType::Sequence; }
  bool IsMap() const { return type() == YamlType::Map; }

  /// The text of a scalar as written (quotes and escapes resolved); "" for anything else.
  std::string_view Scalar() const;
  /// Whether a scalar was written in quotes (or as a block scalar) rather than plain.
  bool IsQuoted() const;
  /// Where the node starts in the source.
  YamlMark mark() const;

  /// Elements of a sequence or entries of a map; 0 otherwise.
  std::size_t size() const;
  /// Element `index` of a sequence; std::out_of_range when there is none.
  YamlNode operator[](std::size_t index) const;
  /// Key node of map entry `index` (always a scalar); std::out_of_range when there is none.
  YamlNode KeyAt(std::size_t index) const;
  /// Value node of map entry `index`; std::out_of_range when there is none.
  YamlNode ValueAt(std::size_t index) const;
  /// The value under `key` in a map; an absent node when there is none or this is no map.
  YamlNode Find(std::string_view key) const;

  /// The file name the document was parsed under.
  const std::string& fileName() const;
  /// The node in words, for messages: "nothing", "\"big\"", "a list of 2 items", "a map".
  std::string Describe() const;
  /// Throws ResourceError "file:line:column: message" at this node.
  [[noreturn]] void Fail(const std::string& message) const;
  /// Fails unless this is a map whose keys are all among `allowed` ("unknown key "x"; expected
  /// one of: a, b" at the offending key), so a typo in a hand-written file shows.
  void RequireOnlyKeys(std::initializer_list<const char*> allowed) const;

  struct Data;  // a document's storage, defined in YamlDocument.cpp

 private:
  friend class YamlDocument;
  YamlNode(const Data* doc, std::uint32_t index) : doc_(doc), index_(index) {}

  const Data* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

class YamlDocument {
 public:
  /// Parses `text` as one YAML document; `fileName` names it in every message. ResourceError on
  /// malformed text or text that breaks a limit. An empty text is a document with a Null root.
  static YamlDocument Parse(std::string_view text, std::string fileName, const YamlLimits& limits = {});

  YamlDocument(YamlDocument&&) noexcept;
  YamlDocument& operator=(YamlDocument&&) noexcept;
  ~YamlDocument();

  /// The root node; handles stay valid while this document lives (also across moves).
  YamlNode root() const;
  const std::string& fileName() const;
  /// Nodes stored (an aliased node is stored once).
  std::size_t nodeCount() const;

 private:
  YamlDocument();
  std::unique_ptr<YamlNode::Data> data_;
};

}  // namespace engine
