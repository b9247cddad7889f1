#pragma once
// engine::FontLibrary — the fonts texts name, each a family of a regular face and an optional
// bold face, read from a font list (content's "Fonts/fonts.yaml") and baked into atlases on first
// use, so that fonts no text shows cost nothing.
//
// A font list names TrueType files rather than holding them: content keeps no font binaries, and
// the files come from the system's font packages.
//
//   default: Default                    # the family of texts that name no font
//   fonts:
//     Default:
//       regular: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
//       bold: /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf   # optional
//       pixelSize: 48                   # baked size; texts scale from it (default 48)
//       atlasSize: 1024                 # atlas side in pixels (default 1024)
//
// Relative file names are relative to the list's folder. Loading checks that every file exists;
// a file that is not a font, or glyphs that do not fit the atlas, fail when the family is baked.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/FontAtlas.h"

namespace engine {

/// One font family, baked: the regular face and the bold one (the regular face when the family
/// has none).
class FontFamily {
 public:
  FontFamily(std::string name, FontAtlas regular, std::unique_ptr<FontAtlas> bold);

  const std::string& name() const { return name_; }
  const FontAtlas& regular() const { return regular_; }
  /// The bold face, or the regular one when the family has no bold face.
  const FontAtlas& bold() const { return bold_ != nullptr ? *bold_ : regular_; }
  bool hasBold() const { return bold_ != nullptr; }
  const FontAtlas& Face(bool bold) const { return bold ? this->bold() : regular_; }

 private:
  std::string name_;
  FontAtlas regular_;
  std::unique_ptr<FontAtlas> bold_;
};

class FontLibrary {
 public:
  /// Where a family's faces come from.
  struct Source {
    std::string name;
    std::filesystem::path regular;
    std::filesystem::path bold;  ///< empty: no bold face
    float pixelSize = 48.0f;
    int atlasSize = 1024;
  };

  FontLibrary() = default;
  FontLibrary(FontLibrary&&) noexcept;
  FontLibrary& operator=(FontLibrary&&) noexcept;
  ~FontLibrary();

  /// Reads a font list; std::runtime_error "<file>:<line>:<column>: <problem>" for an unreadable or
  /// malformed list, an unknown key, a missing file or a default family that is not listed.
  static FontLibrary Load(const std::filesystem::path& file);

  /// Adds a family (the first one added is the default until SetDefault); std::invalid_argument
  /// when the name is taken or empty, or the sizes are not positive.
  void Add(Source source);
  /// Adds a family baked elsewhere (tests, tools); same errors as Add.
  void Add(std::unique_ptr<FontFamily> family);
  /// std::invalid_argument when no such family is listed.
  void SetDefault(std::string_view name);
  const std::string& defaultName() const { return default_; }

  /// Whether a family of this name is listed (the empty name stands for the default).
  bool Contains(std::string_view name) const;
  /// The family of this name (the default for the empty name), baked now if it was not yet.
  /// std::out_of_range naming the font and the list when there is no such family;
  /// std::runtime_error from baking a bad file.
  const FontFamily& Get(std::string_view name);
  /// The names of the listed families, in list order.
  std::vector<std::string> names() const;

 private:
  struct Entry {
    Source source;
    std::unique_ptr<FontFamily> family;  // null until baked
  };
  Entry* FindEntry(std::string_view name);
  const Entry* FindEntry(std::string_view name) const;

  std::string origin_ = "the font list";  // for errors: the list's file
  std::string default_;
  std::vector<Entry> entries_;
};

}  // namespace engine
