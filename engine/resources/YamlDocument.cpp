/*
 * Parses YAML text into a flat tree and gives read access to it through light handles.
 * YamlDocument::Parse runs the prescan, then ParseEvents pulls events from libfyaml and passes
 * each to Builder, which appends nodes, scalar text and child indices to the document's Data. A
 * YamlNode is a pointer to that Data plus an index, so it must not outlive the document. An alias
 * adds no node: it puts its target's index into the parent once more. Limits are enforced while
 * the tree grows, and the builder's failures are ResourceErrors with a position.
 */
#include "engine/resources/YamlDocument.h"

#include <libfyaml.h>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlPrescan.h"
#include "engine/resources/YamlSingleQuoted.h"

namespace engine {

// Nodes refer to each other by index, so the vectors may grow freely. For {a: 1, b: [2, 3]} the
// nodes are the map 0, a 1, 1 2, b 3, the list 4, 2 5 and 3 6. The list closes first, so children
// holds 5 6 and then 1 2 3 4: the list has begin 0 and size 2, the map begin 2 and size 2.
struct YamlNode::Data {
  struct Node {
    YamlType type = YamlType::Null;
    bool quoted = false;
    bool open = false;       // a collection whose end has not been seen yet
    int line = 0;
    int column = 0;
    std::uint32_t begin = 0;  // scalar: offset in `text`; collection: offset in `children`
    std::uint32_t size = 0;   // scalar: length; sequence: elements; map: entries (2 slots each)
    std::uint64_t expanded = 1;  // nodes the subtree has with every alias expanded
  };
  std::string fileName;
  std::vector<Node> nodes;
  std::vector<std::uint32_t> children;
  std::string text;
  std::uint32_t root = 0;
};

namespace {

using Data = YamlNode::Data;
// Marks "no root yet"; index 0 would not do, since it is a real node.
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

YamlMark ToMark(const fy_mark* m) {
  if (m == nullptr) return {};
  return {m->line >= 0 ? m->line + 1 : 0, m->column >= 0 ? m->column + 1 : 0};
}

// The view belongs to the token, so text that must outlast the event has to be copied.
std::string_view TokenText(fy_token* token) {
  if (token == nullptr) return {};
  std::size_t length = 0;
  const char* text = fy_token_get_text(token, &length);
  return text != nullptr ? std::string_view(text, length) : std::string_view();
}

// The spellings of null that a plain, untagged scalar may have.
bool IsNullText(std::string_view text) {
  // These exact spellings are the whole list; "nULL", for instance, stays an ordinary scalar.
  return text.empty() || text == "~" || text == "null" || text == "Null" || text == "NULL";
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s) + "\"" at -O3.
std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

// Builds our tree from the parser's events. Every limit is checked as the events arrive, so the
// parser never gets deeper than maxDepth and nothing grows past maxNodes.
class Builder {
 public:
  // `text` must be the same view that the parser reads, because token offsets are used as indices
  // into it. All three arguments have to outlive the builder.
  Builder(Data& data, const YamlLimits& limits, std::string_view text) : d_(data), limits_(limits), text_(text) {}

  bool haveRoot() const { return root_ != kNone; }
  /// Where the last event ended.
  YamlMark last() const { return last_; }
  std::uint32_t root() const { return root_; }

  void OnEvent(fy_event* event) {
    // Implicit starts (an empty key, a document without "---") have no mark of their own: they
    // are placed where the previous event ended.
    YamlMark mark = ToMark(fy_event_start_mark(event));
    // This must read last_ before the next line moves it to the end of the current event.
    if (mark.line == 0) mark = last_;
    if (const YamlMark end = ToMark(fy_event_end_mark(event)); end.line > 0) last_ = end;
    if (event->type == FYET_SCALAR) {
      // A quoted scalar's mark is its first character; the node starts at the quote before it.
      const fy_scalar_style style = fy_token_scalar_style(event->scalar.value);
      const fy_mark* start = fy_event_start_mark(event);
      // For a: "x" the mark is at column 5, offset 4; the character at offset 3 is the quote, so
      // the node is placed at column 4. The character is checked before the column is moved.
      if ((style == FYSS_SINGLE_QUOTED || style == FYSS_DOUBLE_QUOTED) && start != nullptr && start->input_pos > 0 &&
          start->input_pos <= text_.size() && (text_[start->input_pos - 1] == '\'' || text_[start->input_pos - 1] == '"') &&
          mark.column > 1) {
        --mark.column;
      }
    }
    switch (event->type) {
      case FYET_DOCUMENT_START:
        if (++documents_ > 1) Fail(mark, "unexpected content after the document (a file holds one YAML document)");
        break;
      case FYET_ALIAS: {
        // Anchors are registered as their nodes are made, so an alias can only reach an anchor
        // that came earlier in the text.
        const auto found = anchors_.find(std::string(TokenText(event->alias.anchor)));
        if (found == anchors_.end()) Fail(mark, "alias to an unknown anchor");
        const std::uint32_t target = found->second;
        // A collection that contained itself would send a recursive reader round forever, and its
        // expanded size could not be computed.
        if (d_.nodes[target].open) Fail(mark, "alias refers to a node that contains it");
        // Each use of an alias counts as a visit, although no node is added.
        Count(mark, 1);
        Attach(target, mark);
        break;
      }
      case FYET_SCALAR: OnScalar(event->scalar, mark); break;
      case FYET_SEQUENCE_START: Open(YamlType::Sequence, mark, event->sequence_start.anchor); break;
      case FYET_MAPPING_START: Open(YamlType::Map, mark, event->mapping_start.anchor); break;
      case FYET_SEQUENCE_END:
      case FYET_MAPPING_END: Close(); break;
      default: break;
    }
  }

 private:
  // Stores the scalar's text in the document, since the token goes away with its event. Quoted or
  // tagged text is kept as a scalar even if it is empty or reads "null".
  void OnScalar(const fy_event_scalar_data& scalar, YamlMark mark) {
    std::string decoded;
    const std::string_view value = ScalarText(scalar.value, decoded);
    const bool plain = fy_token_scalar_style(scalar.value) == FYSS_PLAIN;
    const std::string_view tag = scalar.tag != nullptr ? TokenText(scalar.tag) : std::string_view();
    if (plain && scalar.tag == nullptr && IsNullText(value)) {
      Attach(NewNode(YamlType::Null, mark, scalar.anchor), mark);
      return;
    }
    const std::uint32_t n = NewNode(YamlType::Scalar, mark, scalar.anchor);
    // This reference holds only until another node is added; nothing between here and the end of
    // the method adds one.
    Data::Node& node = d_.nodes[n];
    // Written as a string: quoted, a block scalar, or tagged as one.
    node.quoted = !plain || tag == "!" || tag == "tag:yaml.org,2002:str";
    node.begin = static_cast<std::uint32_t>(d_.text.size());
    node.size = static_cast<std::uint32_t>(value.size());
    d_.text += value;
    Attach(n, mark);
  }

 private:
  // The scalar's value. libfyaml misreads a run of escaped quotes in a single-quoted scalar (and
  // leaks when the run is long), so one holding an escaped quote is decoded from its source
  // into `storage` without asking libfyaml for its text.
  std::string_view ScalarText(fy_token* token, std::string& storage) const {
    // The returned view points into `storage` or into the token, so the caller must keep both
    // while using it.
    if (fy_token_scalar_style(token) == FYSS_SINGLE_QUOTED) {
      const fy_mark* start = fy_token_start_mark(token);
      const fy_mark* end = fy_token_end_mark(token);
      // Without usable marks inside the text, the value falls back to libfyaml's own.
      if (start != nullptr && end != nullptr && start->input_pos <= end->input_pos && end->input_pos <= text_.size()) {
        const std::string_view source = text_.substr(start->input_pos, end->input_pos - start->input_pos);
        if (source.find("''") != std::string_view::npos) {
          storage = yaml_detail::SingleQuotedValue(source);
          return storage;
        }
      }
    }
    return TokenText(token);
  }

  // A collection that is still being read. Its items wait here so that they end up side by side in
  // `children`; written directly, they would be mixed with those of nested collections. In a map,
  // keys and values take turns.
  struct OpenCollection {
    std::uint32_t node;
    std::vector<std::uint32_t> items;
  };

  [[noreturn]] void Fail(YamlMark mark, const std::string& message) const {
    throw ResourceError(d_.fileName, mark.line, mark.column, message);
  }

  // Counts nodes and alias uses together, and is called before the node or alias is added, so the
  // limit holds at every moment. With maxNodes at 3, the fourth call throws.
  void Count(YamlMark mark, std::uint64_t nodes) {
    visited_ += nodes;
    if (visited_ > limits_.maxNodes) {
      Fail(mark, "more than " + std::to_string(limits_.maxNodes) + " nodes (counting aliases)");
    }
  }

  // A collection's anchor is registered here, before its content arrives. That is how an alias
  // inside it finds the node still open and is refused.
  std::uint32_t NewNode(YamlType type, YamlMark m, fy_token* anchor) {
    Count(m, 1);
    const auto index = static_cast<std::uint32_t>(d_.nodes.size());
    Data::Node node;
    node.type = type;
    node.line = m.line;
    node.column = m.column;
    d_.nodes.push_back(node);
    if (anchor != nullptr) anchors_[std::string(TokenText(anchor))] = index;  // a later anchor of the same name wins
    return index;
  }

  void Attach(std::uint32_t node, YamlMark mark) {
    // Nothing is open, so this node is the document's root.
    if (stack_.empty()) {
      root_ = node;
      return;
    }
    OpenCollection& parent = stack_.back();
    // An even number of items means that a key is due next. For an alias the target's type is
    // checked, so an alias to a scalar may serve as a key.
    if (d_.nodes[parent.node].type == YamlType::Map && parent.items.size() % 2 == 0) {
      const Data::Node& key = d_.nodes[node];
      if (key.type != YamlType::Scalar) {
        Fail(mark, key.type == YamlType::Null ? "a map key is missing" : "a map key must be a scalar, not a collection");
      }
    }
    parent.items.push_back(node);
  }

  void Open(YamlType type, YamlMark mark, fy_token* anchor) {
    // With maxDepth at 2, a third nested collection is refused, since two are already open.
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
      Fail(mark, "nesting is deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }
    const std::uint32_t n = NewNode(type, mark, anchor);
    d_.nodes[n].open = true;
    // Must come before the push; otherwise the collection would be attached to itself.
    Attach(n, mark);
    stack_.push_back({n, {}});
  }

  // Finishes the innermost collection: moves its gathered items into `children`, fixes its range
  // there and adds up its expanded size.
  void Close() {
    OpenCollection top = std::move(stack_.back());
    stack_.pop_back();
    Data::Node& node = d_.nodes[top.node];
    node.open = false;
    node.begin = static_cast<std::uint32_t>(d_.children.size());
    // A map's size counts entries, so its four slots for {a: 1, b: 2} give 2.
    node.size = static_cast<std::uint32_t>(node.type == YamlType::Map ? top.items.size() / 2 : top.items.size());
    std::uint64_t expanded = 1;
    // An alias adds its target's full size each time it is used. A list of three scalars has 4; a
    // list holding that one and an alias to it has 1 + 4 + 4 = 9, though fewer nodes are stored.
    // Nested aliases multiply this, which the visit count alone would miss.
    for (std::uint32_t child : top.items) expanded += d_.nodes[child].expanded;
    node.expanded = expanded;
    const YamlMark mark{node.line, node.column};
    if (expanded > limits_.maxNodes) {
      Fail(mark, "aliases expand this document to more than " + std::to_string(limits_.maxNodes) + " nodes");
    }
    d_.children.insert(d_.children.end(), top.items.begin(), top.items.end());
    // Has to follow the insert above, because the check reads the keys back from `children`.
    if (node.type == YamlType::Map) CheckDuplicateKeys(node);
  }

  // Sorts the keys by text so that equal ones become neighbours, which avoids comparing every
  // pair. Only the text counts: a quoted "1" and a plain 1 are the same key.
  void CheckDuplicateKeys(const Data::Node& map) {
    std::vector<std::uint32_t> keys;
    keys.reserve(map.size);
    for (std::uint32_t i = 0; i < map.size; ++i) keys.push_back(d_.children[map.begin + 2 * i]);
    auto text = [&](std::uint32_t k) {
      const Data::Node& n = d_.nodes[k];
      return std::string_view(d_.text).substr(n.begin, n.size);
    };
    std::stable_sort(keys.begin(), keys.end(), [&](std::uint32_t a, std::uint32_t b) { return text(a) < text(b); });
    for (std::size_t i = 1; i < keys.size(); ++i) {
      if (text(keys[i]) != text(keys[i - 1])) continue;
      const Data::Node& first = d_.nodes[keys[i - 1]];
      const Data::Node& second = d_.nodes[keys[i]];
      // An aliased key carries the position of its anchor, so which key is later is decided by
      // position, not by order in the map.
      const bool secondIsLater = second.line > first.line || (second.line == first.line && second.column > first.column);
      const Data::Node& later = secondIsLater ? second : first;
      const Data::Node& earlier = secondIsLater ? first : second;
      Fail({later.line, later.column},
           "duplicate key " + Quoted(text(keys[i])) + " (first at line " + std::to_string(earlier.line) + ")");
    }
  }

  Data& d_;
  const YamlLimits& limits_;
  std::string_view text_;
  YamlMark last_{1, 1};
  std::vector<OpenCollection> stack_;
  std::unordered_map<std::string, std::uint32_t> anchors_;
  std::uint32_t root_ = kNone;
  std::uint64_t visited_ = 0;
  int documents_ = 0;
};

// The parser and its diagnostics, released however parsing ends.
struct Parser {
  fy_diag* diag = nullptr;
  fy_parser* parser = nullptr;
  fy_event* event = nullptr;
  ~Parser() {
    // The order matters: freeing an event needs its parser, and the parser was configured with the
    // diagnostics object. Null members are skipped, so a start that failed halfway is cleaned up
    // too.
    if (event != nullptr) fy_parser_event_free(parser, event);
    if (parser != nullptr) fy_parser_destroy(parser);
    if (diag != nullptr) fy_diag_destroy(diag);
  }
};

// Keeps libfyaml from printing; the errors are collected and read through the iterator instead.
void DiscardDiagnostics(fy_diag*, void*, const char*, std::size_t) {}

// Feeds libfyaml's events to the builder; the parser's first error becomes a ResourceError at
// its line and column.
void ParseEvents(std::string_view text, const std::string& fileName, Builder& builder) {
  Parser p;
  fy_diag_cfg diagnostics;
  fy_diag_cfg_default(&diagnostics);
  diagnostics.fp = nullptr;
  diagnostics.output_fn = DiscardDiagnostics;
  diagnostics.colorize = false;
  p.diag = fy_diag_create(&diagnostics);
  if (p.diag == nullptr) throw ResourceError(fileName, 0, 0, "the YAML reader could not start");
  // Without this there would be nothing for fy_diag_errors_iterate to return below.
  fy_diag_set_collect_errors(p.diag, true);
  fy_parse_cfg config{};
  config.flags = static_cast<fy_parse_cfg_flags>(FYPCF_QUIET | FYPCF_JSON_NONE);
  config.diag = p.diag;
  p.parser = fy_parser_create(&config);
  if (p.parser == nullptr || fy_parser_set_string(p.parser, text.data(), text.size()) != 0)
    throw ResourceError(fileName, 0, 0, "the YAML reader could not start");
  // The event is held in `p` so that it is released if OnEvent throws, and reset after freeing so
  // that the destructor does not free it twice.
  while ((p.event = fy_parser_parse(p.parser)) != nullptr) {
    builder.OnEvent(p.event);
    fy_parser_event_free(p.parser, p.event);
    p.event = nullptr;
  }
  // The loop ends in the same way at the end of the stream and on an error, so the two have to be
  // told apart here.
  if (fy_parser_get_stream_error(p.parser)) {
    void* iterator = nullptr;
    if (const fy_diag_error* error = fy_diag_errors_iterate(p.diag, &iterator)) {
      // Diagnostics count lines and columns from 1 (marks count from 0).
      throw ResourceError(fileName, std::max(error->line, 0), std::max(error->column, 0),
                          error->msg != nullptr ? error->msg : "malformed YAML");
    }
    // No diagnostic was collected, so the end of the last good event is the closest known
    // position.
    throw ResourceError(fileName, builder.last().line, builder.last().column, "malformed YAML after this point");
  }
}

// Gives null for a node without a document, which lets the accessors below return empty values for
// it.
const Data::Node* NodeOf(const Data* doc, std::uint32_t index) { return doc ? &doc->nodes[index] : nullptr; }

}  // namespace

// YamlNode ------------------------------------------------------------------------------------

YamlType YamlNode::type() const { return doc_ ? doc_->nodes[index_].type : YamlType::Null; }

// Empty for anything but a scalar, so an empty result does not prove that the scalar is empty. The
// view points into the document's text.
std::string_view YamlNode::Scalar() const {
  const Data::Node* n = NodeOf(doc_, index_);
  if (!n || n->type != YamlType::Scalar) return {};
  return std::string_view(doc_->text).substr(n->begin, n->size);
}

bool YamlNode::IsQuoted() const {
  const Data::Node* n = NodeOf(doc_, index_);
  return n && n->quoted;
}

YamlMark YamlNode::mark() const {
  const Data::Node* n = NodeOf(doc_, index_);
  return n ? YamlMark{n->line, n->column} : YamlMark{};
}

std::size_t YamlNode::size() const {
  const Data::Node* n = NodeOf(doc_, index_);
  // The stored size of a scalar is its text length, so scalars are filtered out and report 0.
  return n && (n->type == YamlType::Sequence || n->type == YamlType::Map) ? n->size : 0;
}

// Works on sequences only. A missing node or another type throws std::out_of_range, as an index
// past the end does.
YamlNode YamlNode::operator[](std::size_t index) const {
  if (type() != YamlType::Sequence || index >= size()) {
    throw std::out_of_range("YAML node has no element " + std::to_string(index));
  }
  return {doc_, doc_->children[doc_->nodes[index_].begin + index]};
}

YamlNode YamlNode::KeyAt(std::size_t index) const {
  if (type() != YamlType::Map || index >= size()) throw std::out_of_range("YAML node has no entry " + std::to_string(index));
  // Entry i has its key at slot begin + 2i and its value right after. With begin 2, entry 1 is at
  // slots 4 and 5.
  return {doc_, doc_->children[doc_->nodes[index_].begin + 2 * index]};
}

YamlNode YamlNode::ValueAt(std::size_t index) const {
  if (type() != YamlType::Map || index >= size()) throw std::out_of_range("YAML node has no entry " + std::to_string(index));
  return {doc_, doc_->children[doc_->nodes[index_].begin + 2 * index + 1]};
}

// Scans the entries in order; duplicate keys were refused while parsing, so the first match is the
// only one. A missing key gives a node without a document, whereas a key with a null value gives a
// node that still has its position.
YamlNode YamlNode::Find(std::string_view key) const {
  if (type() != YamlType::Map) return {};
  const std::size_t count = size();
  for (std::size_t i = 0; i < count; ++i)
    if (KeyAt(i).Scalar() == key) return ValueAt(i);
  return {};
}

const std::string& YamlNode::fileName() const {
  // Static, so a reference to it can be returned for a node that has no document.
  static const std::string none;
  return doc_ ? doc_->fileName : none;
}

std::string YamlNode::Describe() const {
  switch (type()) {
    case YamlType::Null: return "nothing";
    case YamlType::Scalar: {
      std::string_view text = Scalar();
      // Long text is cut after 40 bytes, so that a message does not repeat a whole block of text.
      if (text.size() > 40) return Quoted(std::string(text.substr(0, 40)) + "...");
      return Quoted(text);
    }
    case YamlType::Sequence: return size() == 1 ? "a list of 1 item" : "a list of " + std::to_string(size()) + " items";
    case YamlType::Map: return "a map";
  }
  return "nothing";
}

void YamlNode::Fail(const std::string& message) const {
  const YamlMark m = mark();
  throw ResourceError(fileName(), m.line, m.column, message);
}

// Reports the first unknown key at that key's own position, not at the map's. The list of allowed
// keys is put together only when it is needed.
void YamlNode::RequireOnlyKeys(std::initializer_list<const char*> allowed) const {
  if (!IsMap()) Fail("expected a map, got " + Describe());
  for (std::size_t i = 0; i < size(); ++i) {
    const std::string_view key = KeyAt(i).Scalar();
    bool known = false;
    for (const char* a : allowed) known = known || key == a;
    if (!known) {
      std::string list;
      for (const char* a : allowed) list += std::string(list.empty() ? "" : ", ") + a;
      KeyAt(i).Fail("unknown key \"" + std::string(key) + "\"; expected one of: " + list);
    }
  }
}

// YamlDocument --------------------------------------------------------------------------------

YamlDocument::YamlDocument() : data_(std::make_unique<Data>()) {}
// Moving hands over the pointer while Data stays where it is on the heap, so nodes taken earlier
// remain usable through the new owner.
YamlDocument::YamlDocument(YamlDocument&&) noexcept = default;
YamlDocument& YamlDocument::operator=(YamlDocument&&) noexcept = default;
YamlDocument::~YamlDocument() = default;

YamlNode YamlDocument::root() const { return {data_.get(), data_->root}; }
const std::string& YamlDocument::fileName() const { return data_->fileName; }
// Counts stored nodes; aliases add none, so this can be lower than the number of places in the
// tree.
std::size_t YamlDocument::nodeCount() const { return data_->nodes.size(); }

YamlDocument YamlDocument::Parse(std::string_view text, std::string fileName, const YamlLimits& limits) {
  YamlDocument doc;
  Data& d = *doc.data_;
  d.fileName = std::move(fileName);
  const std::size_t start = yaml_detail::Prescan(text, d.fileName, limits);
  // The parser and the builder both get this shortened view, which keeps the parser's offsets in
  // step with the builder's text.
  text.remove_prefix(start);

  Builder builder(d, limits, text);
  ParseEvents(text, d.fileName, builder);

  if (builder.haveRoot()) {
    d.root = builder.root();
  } else {
    Data::Node empty;
    empty.line = 1;
    empty.column = 1;
    d.nodes.push_back(empty);
    d.root = static_cast<std::uint32_t>(d.nodes.size() - 1);
  }
  return doc;
}

}  // namespace engine
