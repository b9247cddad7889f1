#include "engine/uirender/FontLibrary.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

[[noreturn]] void Fail(const std::string& file, const YAML::Node& node, const std::string& problem) {
  const int line = node.IsDefined() && node.Mark().line >= 0 ? node.Mark().line + 1 : 1;
  throw std::runtime_error(file + ":" + std::to_string(line) + ": " + problem);
}

std::string Scalar(const std::string& file, const YAML::Node& node, const std::string& what) {
  if (!node.IsScalar()) Fail(file, node, what + " must be a single value");
  return node.as<std::string>();
}

template <class T>
T Number(const std::string& file, const YAML::Node& node, const std::string& what) {
  try {
    return node.as<T>();
  } catch (const YAML::Exception&) {
    Fail(file, node, what + " must be a number");
  }
}

}  // namespace

FontFamily::FontFamily(std::string name, FontAtlas regular, std::unique_ptr<FontAtlas> bold)
    : name_(std::move(name)), regular_(std::move(regular)), bold_(std::move(bold)) {}

FontLibrary::FontLibrary(FontLibrary&&) noexcept = default;
FontLibrary& FontLibrary::operator=(FontLibrary&&) noexcept = default;
FontLibrary::~FontLibrary() = default;

FontLibrary FontLibrary::Load(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open the font list " + name);
  std::stringstream text;
  text << in.rdbuf();
  YAML::Node root;
  try {
    root = YAML::Load(text.str());
  } catch (const YAML::ParserException& e) {
    throw std::runtime_error(name + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
  }
  if (!root.IsMap()) throw std::runtime_error(name + ":1: a font list is a map with a \"fonts\" key");
  for (const auto& entry : root) {
    const std::string key = Scalar(name, entry.first, "a key");
    if (key != "default" && key != "fonts") Fail(name, entry.first, "unknown key \"" + key + "\" (default, fonts)");
  }
  const YAML::Node fonts = root["fonts"];
  if (!fonts || !fonts.IsMap() || fonts.size() == 0) Fail(name, fonts ? fonts : root, "\"fonts\" must map font names to their files");

  FontLibrary library;
  library.origin_ = name;
  const std::filesystem::path folder = file.parent_path();
  const auto resolve = [&](const YAML::Node& node, const std::string& family, const char* face) {
    std::filesystem::path path = Scalar(name, node, std::string("the ") + face + " face of \"" + family + "\"");
    if (path.is_relative()) path = folder / path;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      Fail(name, node, "the " + std::string(face) + " face of \"" + family + "\", " + path.string() + ", does not exist");
    }
    return path;
  };
  for (const auto& font : fonts) {
    Source source;
    source.name = Scalar(name, font.first, "a font name");
    if (!font.second.IsMap()) Fail(name, font.second, "font \"" + source.name + "\" must be a map with a \"regular\" file");
    for (const auto& field : font.second) {
      const std::string key = Scalar(name, field.first, "a key");
      if (key == "regular") {
        source.regular = resolve(field.second, source.name, "regular");
      } else if (key == "bold") {
        source.bold = resolve(field.second, source.name, "bold");
      } else if (key == "pixelSize") {
        source.pixelSize = Number<float>(name, field.second, "pixelSize");
      } else if (key == "atlasSize") {
        source.atlasSize = Number<int>(name, field.second, "atlasSize");
      } else {
        Fail(name, field.first, "unknown key \"" + key + "\" of font \"" + source.name +
                                    "\" (regular, bold, pixelSize, atlasSize)");
      }
    }
    if (source.regular.empty()) Fail(name, font.second, "font \"" + source.name + "\" needs a \"regular\" file");
    if (library.Contains(source.name) && !source.name.empty()) Fail(name, font.first, "font \"" + source.name + "\" is listed twice");
    try {
      library.Add(std::move(source));
    } catch (const std::invalid_argument& e) {
      Fail(name, font.second, e.what());
    }
  }
  if (const YAML::Node def = root["default"]) {
    const std::string family = Scalar(name, def, "default");
    if (!library.Contains(family)) Fail(name, def, "the default font \"" + family + "\" is not listed under \"fonts\"");
    library.SetDefault(family);
  }
  return library;
}

void FontLibrary::Add(Source source) {
  if (source.name.empty()) throw std::invalid_argument("A font family needs a name");
  if (FindEntry(source.name) != nullptr) throw std::invalid_argument("Font \"" + source.name + "\" is listed twice");
  if (!(source.pixelSize > 0.0f) || source.atlasSize < 16 || source.atlasSize > 4096) {
    throw std::invalid_argument("Font \"" + source.name + "\": pixelSize must be positive and atlasSize 16 to 4096");
  }
  if (default_.empty()) default_ = source.name;
  entries_.push_back({std::move(source), nullptr});
}

void FontLibrary::Add(std::unique_ptr<FontFamily> family) {
  if (family == nullptr || family->name().empty()) throw std::invalid_argument("A font family needs a name");
  if (FindEntry(family->name()) != nullptr) throw std::invalid_argument("Font \"" + family->name() + "\" is listed twice");
  Source source;
  source.name = family->name();
  source.pixelSize = family->regular().pixelHeight();
  if (default_.empty()) default_ = source.name;
  entries_.push_back({std::move(source), std::move(family)});
}

void FontLibrary::SetDefault(std::string_view name) {
  if (FindEntry(name) == nullptr) throw std::invalid_argument("Font \"" + std::string(name) + "\" is not listed in " + origin_);
  default_ = std::string(name);
}

bool FontLibrary::Contains(std::string_view name) const { return FindEntry(name) != nullptr; }

const FontFamily& FontLibrary::Get(std::string_view name) {
  Entry* entry = FindEntry(name);
  if (entry == nullptr) {
    std::string known;
    for (const Entry& e : entries_) known += (known.empty() ? "" : ", ") + e.source.name;
    throw std::out_of_range("Font \"" + std::string(name.empty() ? std::string_view(default_) : name) +
                            "\" is not listed in " + origin_ + " (fonts: " + (known.empty() ? "none" : known) + ")");
  }
  if (entry->family == nullptr) {
    const Source& s = entry->source;
    FontAtlas regular = FontAtlas::Load(s.regular, s.pixelSize, s.atlasSize);
    std::unique_ptr<FontAtlas> bold;
    if (!s.bold.empty()) bold = std::make_unique<FontAtlas>(FontAtlas::Load(s.bold, s.pixelSize, s.atlasSize));
    entry->family = std::make_unique<FontFamily>(s.name, std::move(regular), std::move(bold));
  }
  return *entry->family;
}

std::vector<std::string> FontLibrary::names() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.source.name);
  return out;
}

FontLibrary::Entry* FontLibrary::FindEntry(std::string_view name) {
  return const_cast<Entry*>(static_cast<const FontLibrary*>(this)->FindEntry(name));
}

const FontLibrary::Entry* FontLibrary::FindEntry(std::string_view name) const {
  const std::string_view wanted = name.empty() ? std::string_view(default_) : name;
  for (const Entry& e : entries_)
    if (e.source.name == wanted) return &e;
  return nullptr;
}

}  // namespace engine
