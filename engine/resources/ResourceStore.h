#pragma once
// engine::ResourceStore — the content folder, read by path.
//
// A resource path is relative to the store's root, written with '/', and has no extension:
// "Settings/settings" names "Settings/settings.yaml". Paths come from data files, so they are
// checked: absolute paths, "." and ".." names, empty names and backslashes are refused, and a
// file whose real location (after symlinks) is outside the root is refused. Symlinked folders
// are not entered by List/LoadAll.
//
// A ResourceKind is an ordered list of file extensions. A path resolves to the one file of the
// kind with that stem; two files of the same stem with different extensions of the kind
// ("hero.yaml" and "hero.json") are an error that names both. Text resources are at most
// 1 MiB. Every failure is a ResourceError naming the path.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A kind of resource: the extensions that make a file one, in look-up order.
struct ResourceKind {
  std::string name;                     ///< in messages: "text resource"
  std::vector<std::string> extensions;  ///< with the dot: ".yaml"

  /// ".yaml", ".yml", ".json", ".txt", ".glsl" — every text file the content holds.
  static const ResourceKind& Text();
  /// ".yaml", ".yml" — templates and settings.
  static const ResourceKind& Yaml();
  /// Files with exactly this extension (".png"); the dot is added when missing.
  static ResourceKind WithExtension(std::string_view extension);
};

/// One file of the store.
struct ResourceEntry {
  std::string path;  ///< resource path, no extension: "Prefabs/UI/button"
  std::string file;  ///< store-relative file name: "Prefabs/UI/button.yaml"
};

/// One loaded text file.
struct TextResource {
  std::string path;
  std::string file;
  std::string text;
};

class ResourceStore {
 public:
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;

  /// A store rooted at `root` (the app's content folder); ResourceError if it is not a folder.
  explicit ResourceStore(const std::filesystem::path& root);

  /// The canonical absolute root.
  const std::filesystem::path& root() const { return root_; }

  /// The file of `kind` at `path`; ResourceError when there is none, when only files of another
  /// kind have that stem, when two files of the kind do, or when the path is not allowed.
  ResourceEntry Find(std::string_view path, const ResourceKind& kind = ResourceKind::Text()) const;
  /// Whether Find would find a file (a refused path or duplicate stems still throw).
  bool Contains(std::string_view path, const ResourceKind& kind = ResourceKind::Text()) const;
  /// The text of the file of `kind` at `path` (see Find); at most kMaxTextBytes.
  std::string LoadText(std::string_view path, const ResourceKind& kind = ResourceKind::Text()) const;
  /// Reads an entry that List or Find returned.
  std::string LoadText(const ResourceEntry& entry) const;

  /// Every file of `kind` in `folder` and its subfolders ("" is the whole store), sorted by
  /// resource path in byte order. A missing folder is empty.
  std::vector<ResourceEntry> List(std::string_view folder, const ResourceKind& kind) const;
  std::vector<ResourceEntry> List(std::string_view folder, std::string_view extension) const {
    return List(folder, ResourceKind::WithExtension(extension));
  }
  /// The texts of every file of List(folder, kind), in the same order.
  std::vector<TextResource> LoadAll(std::string_view folder, const ResourceKind& kind) const;
  std::vector<TextResource> LoadAll(std::string_view folder, std::string_view extension) const {
    return LoadAll(folder, ResourceKind::WithExtension(extension));
  }

  /// The absolute file system path of an entry (for loaders of binary files).
  std::filesystem::path FullPath(const ResourceEntry& entry) const { return root_ / entry.file; }

 private:
  void CheckInside(const std::filesystem::path& full, std::string_view shown) const;

  std::filesystem::path root_;
};

}  // namespace engine
