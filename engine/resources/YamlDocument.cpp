#include "engine/resources/YamlDocument.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/mark.h>
#include <yaml-cpp/parser.h>

#include <algorithm>
#include <istream>
#include <limits>
#include <stdexcept>
#include <streambuf>
#include <vector>

#include "engine/resources/ResourceError.h"
#include "engine/resources/YamlPrescan.h"

namespace engine {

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
constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Reads the text in place instead of copying it into a string stream.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(std::string_view text) {
    char* begin = const_cast<char*>(text.data());
    setg(begin, begin, begin + text.size());
  }
};

YamlMark ToMark(const YAML::Mark& m) {
  return {m.line >= 0 ? m.line + 1 : 0, m.column >= 0 ? m.column + 1 : 0};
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
class Builder final : public YAML::EventHandler {
 public:
  Builder(Data& data, const YamlLimits& limits) : d_(data), limits_(limits) {}

  bool haveRoot() const { return root_ != kNone; }
  std::uint32_t root() const { return root_; }

  void OnDocumentStart(const YAML::Mark& mark) override {
    if (++documents_ > 1) Fail(ToMark(mark), "unexpected content after the document (a file holds one YAML document)");
  }
  void OnDocumentEnd() override {}

  void OnNull(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    const std::uint32_t n = NewNode(YamlType::Null, mark, anchor);
    Attach(n, ToMark(mark));
  }

  void OnAlias(const YAML::Mark& mark, YAML::anchor_t anchor) override {
    if (anchor >= anchors_.size() || anchors_[anchor] == kNone) Fail(ToMark(mark), "alias to an unknown anchor");
    const std::uint32_t target = anchors_[anchor];
    if (d_.nodes[target].open) Fail(ToMark(mark), "alias refers to a node that contains it");
    Count(ToMark(mark), 1);
    Attach(target, ToMark(mark));
  }

  void OnScalar(const YAML::Mark& mark, const std::string& tag, YAML::anchor_t anchor,
                const std::string& value) override {
    const std::uint32_t n = NewNode(YamlType::Scalar, mark, anchor);
    Data::Node& node = d_.nodes[n];
    node.quoted = tag != "?";
    node.begin = static_cast<std::uint32_t>(d_.text.size());
    node.size = static_cast<std::uint32_t>(value.size());
    d_.text += value;
    Attach(n, ToMark(mark));
  }

  void OnSequenceStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                       YAML::EmitterStyle::value) override {
    Open(YamlType::Sequence, mark, anchor);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark& mark, const std::string&, YAML::anchor_t anchor,
                  YAML::EmitterStyle::value) override {
    Open(YamlType::Map, mark, anchor);
  }
  void OnMapEnd() override { Close(); }

 private:
  struct OpenCollection {
    std::uint32_t node;
    std::vector<std::uint32_t> items;
  };

  [[noreturn]] void Fail(YamlMark mark, const std::string& message) const {
    throw ResourceError(d_.fileName, mark.line, mark.column, message);
  }

  void Count(YamlMark mark, std::uint64_t nodes) {
    visited_ += nodes;
    if (visited_ > limits_.maxNodes) {
      Fail(mark, "more than " + std::to_string(limits_.maxNodes) + " nodes (counting aliases)");
    }
  }

  std::uint32_t NewNode(YamlType type, const YAML::Mark& mark, YAML::anchor_t anchor) {
    const YamlMark m = ToMark(mark);
    Count(m, 1);
    const auto index = static_cast<std::uint32_t>(d_.nodes.size());
    Data::Node node;
    node.type = type;
    node.line = m.line;
    node.column = m.column;
    d_.nodes.push_back(node);
    if (anchor != YAML::NullAnchor) {
      if (anchor >= anchors_.size()) anchors_.resize(anchor + 1, kNone);
      anchors_[anchor] = index;
    }
    return index;
  }

  void Attach(std::uint32_t node, YamlMark mark) {
    if (stack_.empty()) {
      root_ = node;
      return;
    }
    OpenCollection& parent = stack_.back();
    if (d_.nodes[parent.node].type == YamlType::Map && parent.items.size() % 2 == 0) {
      const Data::Node& key = d_.nodes[node];
      if (key.type != YamlType::Scalar) {
        Fail(mark, key.type == YamlType::Null ? "a map key is missing" : "a map key must be a scalar, not a collection");
      }
    }
    parent.items.push_back(node);
  }

  void Open(YamlType type, const YAML::Mark& mark, YAML::anchor_t anchor) {
    if (static_cast<int>(stack_.size()) >= limits_.maxDepth) {
      Fail(ToMark(mark), "nesting is deeper than " + std::to_string(limits_.maxDepth) + " levels");
    }
    const std::uint32_t n = NewNode(type, mark, anchor);
    d_.nodes[n].open = true;
    Attach(n, ToMark(mark));
    stack_.push_back({n, {}});
  }

  void Close() {
    OpenCollection top = std::move(stack_.back());
    stack_.pop_back();
    Data::Node& node = d_.nodes[top.node];
    node.open = false;
    node.begin = static_cast<std::uint32_t>(d_.children.size());
    node.size = static_cast<std::uint32_t>(node.type == YamlType::Map ? top.items.size() / 2 : top.items.size());
    std::uint64_t expanded = 1;
    for (std::uint32_t child : top.items) expanded += d_.nodes[child].expanded;
    node.expanded = expanded;
    const YamlMark mark{node.line, node.column};
    if (expanded > limits_.maxNodes) {
      Fail(mark, "aliases expand this document to more than " + std::to_string(limits_.maxNodes) + " nodes");
    }
    d_.children.insert(d_.children.end(), top.items.begin(), top.items.end());
    if (node.type == YamlType::Map) CheckDuplicateKeys(node);
  }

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
      const bool secondIsLater = second.line > first.line || (second.line == first.line && second.column > first.column);
      const Data::Node& later = secondIsLater ? second : first;
      const Data::Node& earlier = secondIsLater ? first : second;
      Fail({later.line, later.column},
           "duplicate key " + Quoted(text(keys[i])) + " (first at line " + std::to_string(earlier.line) + ")");
    }
  }

  Data& d_;
  const YamlLimits& limits_;
  std::vector<OpenCollection> stack_;
  std::vector<std::uint32_t> anchors_;
  std::uint32_t root_ = kNone;
  std::uint64_t visited_ = 0;
  int documents_ = 0;
};

const Data::Node* NodeOf(const Data* doc, std::uint32_t index) { return doc ? &doc->nodes[index] : nullptr; }

}  // namespace

// YamlNode ------------------------------------------------------------------------------------

YamlType YamlNode::type() const { return doc_ ? doc_->nodes[index_].type : YamlType::Null; }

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
  return n && (n->type == YamlType::Sequence || n->type == YamlType::Map) ? n->size : 0;
}

YamlNode YamlNode::operator[](std::size_t index) const {
  if (type() != YamlType::Sequence || index >= size()) {
    throw std::out_of_range("YAML node has no element " + std::to_string(index));
  }
  return {doc_, doc_->children[doc_->nodes[index_].begin + index]};
}

YamlNode YamlNode::KeyAt(std::size_t index) const {
  if (type() != YamlType::Map || index >= size()) throw std::out_of_range("YAML node has no entry " + std::to_string(index));
  return {doc_, doc_->children[doc_->nodes[index_].begin + 2 * index]};
}

YamlNode YamlNode::ValueAt(std::size_t index) const {
  if (type() != YamlType::Map || index >= size()) throw std::out_of_range("YAML node has no entry " + std::to_string(index));
  return {doc_, doc_->children[doc_->nodes[index_].begin + 2 * index + 1]};
}

YamlNode YamlNode::Find(std::string_view key) const {
  if (type() != YamlType::Map) return {};
  const std::size_t count = size();
  for (std::size_t i = 0; i < count; ++i)
    if (KeyAt(i).Scalar() == key) return ValueAt(i);
  return {};
}

const std::string& YamlNode::fileName() const {
  static const std::string none;
  return doc_ ? doc_->fileName : none;
}

std::string YamlNode::Describe() const {
  switch (type()) {
    case YamlType::Null: return "nothing";
    case YamlType::Scalar: {
      std::string_view text = Scalar();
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

// YamlDocument --------------------------------------------------------------------------------

YamlDocument::YamlDocument() : data_(std::make_unique<Data>()) {}
YamlDocument::YamlDocument(YamlDocument&&) noexcept = default;
YamlDocument& YamlDocument::operator=(YamlDocument&&) noexcept = default;
YamlDocument::~YamlDocument() = default;

YamlNode YamlDocument::root() const { return {data_.get(), data_->root}; }
const std::string& YamlDocument::fileName() const { return data_->fileName; }
std::size_t YamlDocument::nodeCount() const { return data_->nodes.size(); }

YamlDocument YamlDocument::Parse(std::string_view text, std::string fileName, const YamlLimits& limits) {
  YamlDocument doc;
  Data& d = *doc.data_;
  d.fileName = std::move(fileName);
  const std::size_t start = yaml_detail::Prescan(text, d.fileName, limits);
  text.remove_prefix(start);

  Builder builder(d, limits);
  try {
    MemoryBuffer buffer(text);
    std::istream in(&buffer);
    YAML::Parser parser(in);
    // One document only: the parser's multi-document loop never ends on some inputs (",").
    // A second call must find nothing; Builder refuses a second document start.
    if (parser.HandleNextDocument(builder)) parser.HandleNextDocument(builder);
  } catch (const ResourceError&) {
    throw;
  } catch (const YAML::Exception& e) {
    const YamlMark m = ToMark(e.mark);
    throw ResourceError(d.fileName, m.line, m.column, e.msg);
  } catch (const std::exception& e) {
    throw ResourceError(d.fileName, 0, 0, std::string("the YAML reader failed: ") + e.what());
  }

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
