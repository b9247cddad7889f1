/*
 * Turns a YAML font list into entries of names, paths and sizes, and bakes an entry into atlases
 * only when it is first requested. Loading checks keys and files, then hands each family to the
 * same Add that other callers use, so the rules on names and sizes are kept in one place. Every
 * lookup by name goes through one linear search, in which the empty name stands for the default
 * family.
 */
#include "engine/uirender/FontLibrary.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <type_traits>

#include "engine/resources/YamlDocument.h"
#include "engine/resources/YamlNumbers.h"

namespace engine {
namespace {

std::string Scalar(const YamlNode& node, const std::string& what) {
  if (!node.IsScalar()) node.Fail(what + " must be a single value");
  return std::string(node.Scalar());
}

template <class T>
T Number(const YamlNode& node, const std::string& what) {
  std::optional<T> value;
  if constexpr (std::is_same_v<T, float>) {
    value = YamlFloat(node);
  } else {
    value = YamlInt(node);
  }
  // Fail has to leave by an exception here, since the next line reads the optional without another
  // check.
  if (!value) node.Fail(what + " must be a number");
  return *value;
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
  const YamlDocument doc = YamlDocument::Parse(text.str(), name);
  const YamlNode root = doc.root();
  if (!root.IsMap()) root.Fail("a font list is a map with a \"fonts\" key");
  for (std::size_t i = 0; i < root.size(); ++i) {
    const std::string key(root.KeyAt(i).Scalar());
    if (key != "default" && key != "fonts") root.KeyAt(i).Fail("unknown key \"" + key + "\" (default, fonts)");
  }
  const YamlNode fonts = root.Find("fonts");
  // A missing "fonts" key has no position of its own, so the error then points at the root; a
  // present but unusable value is reported where it stands.
  if (!fonts.IsMap() || fonts.size() == 0) (fonts ? fonts : root).Fail("\"fonts\" must map font names to their files");

  FontLibrary library;
  library.origin_ = name;
  const std::filesystem::path folder = file.parent_path();
  // Turns a face's file name into a path that can be opened from the working directory: with the
  // list in "content/Fonts", "a.ttf" becomes "content/Fonts/a.ttf", while an absolute path is
  // kept.
  const auto resolve = [&](const YamlNode& node, const std::string& family, const char* face) {
    std::filesystem::path path = Scalar(node, std::string("the ") + face + " face of \"" + family + "\"");
    if (path.is_relative()) path = folder / path;
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // ends in the same positioned message as a missing file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
      node.Fail("the " + std::string(face) + " face of \"" + family + "\", " + path.string() + ", does not exist");
    }
    return path;
  };
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    const YamlNode fontKey = fonts.KeyAt(f);
    const YamlNode font = fonts.ValueAt(f);
    Source source;
    source.name = std::string(fontKey.Scalar());
    if (!font.IsMap()) font.Fail("font \"" + source.name + "\" must be a map with a \"regular\" file");
    for (std::size_t i = 0; i < font.size(); ++i) {
      const YamlNode fieldKey = font.KeyAt(i);
      const YamlNode value = font.ValueAt(i);
      const std::string_view key = fieldKey.Scalar();
      if (key == "regular") {
        source.regular = resolve(value, source.name, "regular");
      } else if (key == "bold") {
        source.bold = resolve(value, source.name, "bold");
      } else if (key == "pixelSize") {
        source.pixelSize = Number<float>(value, "pixelSize");
      } else if (key == "atlasSize") {
        source.atlasSize = Number<int>(value, "atlasSize");
      } else {
        fieldKey.Fail("unknown key \"" + std::string(key) + "\" of font \"" + source.name +
                      "\" (regular, bold, pixelSize, atlasSize)");
      }
    }
    // Checked after the loop because the keys of a font may come in any order.
    if (source.regular.empty()) font.Fail("font \"" + source.name + "\" needs a \"regular\" file");
    // Add knows nothing of the list's text, so its exception is rethrown through the font's node
    // to gain a position.
    try {
      library.Add(std::move(source));
    } catch (const std::invalid_argument& e) {
      font.Fail(e.what());
    }
  }
  // Read after all the fonts, wherever the key stands in the file, because the name can only be
  // checked against families already added.
  if (const YamlNode def = root.Find("default")) {
    const std::string family = Scalar(def, "default");
    if (!library.Contains(family)) def.Fail("the default font \"" + family + "\" is not listed under \"fonts\"");
    library.SetDefault(family);
  }
  return library;
}

void FontLibrary::Add(Source source) {
  // The empty name must be refused before the search, which would take it for the default family.
  if (source.name.empty()) throw std::invalid_argument("A font family needs a name");
  if (FindEntry(source.name) != nullptr) throw std::invalid_argument("Font \"" + source.name + "\" is listed twice");
  // The negated comparison also rejects a NaN pixelSize, which "pixelSize <= 0" would let through.
  if (!(source.pixelSize > 0.0f) || source.atlasSize < 16 || source.atlasSize > 4096) {
    throw std::invalid_argument("Font \"" + source.name + "\": pixelSize must be positive and atlasSize 16 to 4096");
  }
  // The name is copied before the next line moves source away.
  if (default_.empty()) default_ = source.name;
  entries_.push_back({std::move(source), nullptr});
}

void FontLibrary::Add(std::unique_ptr<FontFamily> family) {
  if (family == nullptr || family->name().empty()) throw std::invalid_argument("A font family needs a name");
  if (FindEntry(family->name()) != nullptr) throw std::invalid_argument("Font \"" + family->name() + "\" is listed twice");
  // The face paths stay empty in this entry; they are not needed, because Get finds the family
  // already baked and skips loading.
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
  // Both faces are loaded before the entry is changed, so when either load throws the entry stays
  // unbaked and the next Get tries again. The family sits on the heap behind a unique_ptr, so the
  // returned reference stays valid when later additions make entries_ reallocate.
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
  // Casting const away is sound because this overload is only called on a non-const library, whose
  // entries are not const either.
  return const_cast<Entry*>(static_cast<const FontLibrary*>(this)->FindEntry(name));
}

const FontLibrary::Entry* FontLibrary::FindEntry(std::string_view name) const {
  const std::string_view wanted = name.empty() ? std::string_view(default_) : name;
  for (const Entry& e : entries_)
    if (e.source.name == wanted) return &e;
  return nullptr;
}

}  // namespace engine
