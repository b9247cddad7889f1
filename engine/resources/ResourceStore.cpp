/*
 * Maps extensionless resource paths to files under one canonical root folder, and reads or lists
 * them. A path passes CheckPath, which looks only at its text, before it is joined to the root;
 * CheckInside then resolves the file that was found and compares its real location with the root.
 * Find tries the extensions of the kind, List walks a folder, and both produce entries that
 * LoadText reads. LoadAll chains List and LoadText. The root is set once by the constructor, and
 * the other methods are const.
 */
#include "engine/resources/ResourceStore.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/resources/ResourceError.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s) + "\"" at -O3.
std::string Quoted(std::string_view s) {
  std::string quoted;
  quoted.reserve(s.size() + 2);
  quoted += '"';
  quoted += s;
  quoted += '"';
  return quoted;
}

std::string ExtensionList(const ResourceKind& kind) {
  std::string list;
  for (const std::string& e : kind.extensions) {
    if (!list.empty()) list += ", ";
    list += e;
  }
  return list;
}

// Checks the syntax of a resource path. Folders may be "" (the root) and end with '/'.
// Returns the path without a trailing '/'.
std::string_view CheckPath(std::string_view path, bool folder) {
  // Removes one slash only: "UI/" becomes "UI", while "UI//" becomes "UI/" and is refused below
  // for its empty name.
  if (folder && !path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) {
    if (folder) return path;
    throw ResourceError("Empty resource path");
  }
  auto refuse = [&](const std::string& why) {
    throw ResourceError("Resource path " + Quoted(path) + " is not allowed: " + why);
  };
  if (path.front() == '/') refuse("paths are relative to the content folder, not absolute");
  if (path.find('\\') != std::string_view::npos) refuse("use '/' between names");
  if (path.find('\0') != std::string_view::npos) refuse("it contains a NUL character");
  std::size_t start = 0;
  // The test is <= so that a path ending in '/' gets one more round with an empty name. For "a/"
  // the second round starts at 2, the size of the path.
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view name = path.substr(start, slash - start);
    if (name.empty()) refuse("it has an empty name between '/'");
    if (name == "..") refuse("'..' may not leave the content folder");
    if (name == ".") refuse("'.' is not a name");
    start = slash + 1;
  }
  return path;
}

bool IsRegularFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);  // follows symlinks; CheckInside checks where they lead
}

// The extension of `kind` that `name` ends with (the longest one), or "" when none does.
std::string_view MatchExtension(std::string_view name, const ResourceKind& kind) {
  std::string_view best;
  for (const std::string& e : kind.extensions) {
    // The name must be longer than the extension, so a file called just ".yaml" does not match.
    // With ".json" and ".atlas.json" in the kind, "ui.atlas.json" yields ".atlas.json". The result
    // points into the kind's strings and is valid only while they live.
    if (name.size() > e.size() && name.ends_with(e) && e.size() > best.size()) best = e;
  }
  return best;
}

}  // namespace

const ResourceKind& ResourceKind::Text() {
  // Created on the first call and kept until the program ends, so callers may hold the reference.
  static const ResourceKind kind{"text resource", {".yaml", ".yml", ".json", ".txt", ".glsl"}};
  return kind;
}

const ResourceKind& ResourceKind::Yaml() {
  static const ResourceKind kind{"YAML resource", {".yaml", ".yml"}};
  return kind;
}

ResourceKind ResourceKind::WithExtension(std::string_view extension) {
  std::string e(extension);
  // The empty test must come first, because front() needs a character. "png" becomes ".png".
  if (e.empty() || e.front() != '.') e.insert(e.begin(), '.');
  return ResourceKind{e + " file", {e}};
}

ResourceStore::ResourceStore(const fs::path& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    throw ResourceError("Content folder " + Quoted(root.string()) + " does not exist or is not a folder");
  }
  // CheckInside compares canonical paths against this one, so links in the root itself must be
  // resolved here.
  root_ = fs::canonical(root, ec);
  if (ec) throw ResourceError("Content folder " + Quoted(root.string()) + ": " + ec.message());
}

void ResourceStore::CheckInside(const fs::path& full, std::string_view shown) const {
  std::error_code ec;
  const fs::path real = fs::canonical(full, ec);
  if (ec) throw ResourceError(std::string(shown), 0, 0, "cannot be resolved: " + ec.message());
  // Compares whole path names, not characters. With the root /game/content, the file
  // /game/content2/a.yaml gives "../content2/a.yaml" and is refused, though the strings share a
  // prefix. The result is empty when no relative path exists, as between two drives.
  const fs::path relative = real.lexically_relative(root_);
  if (relative.empty() || *relative.begin() == "..") {
    throw ResourceError(std::string(shown), 0, 0,
                        "leads outside the content folder (to " + Quoted(real.string()) + ")");
  }
}

ResourceEntry ResourceStore::Find(std::string_view rawPath, const ResourceKind& kind) const {
  const std::string path(CheckPath(rawPath, false));
  std::vector<ResourceEntry> found;
  // Tries every extension instead of stopping at the first hit, so duplicates are noticed. The
  // extension is appended, not substituted: "level.1" looks for "level.1.yaml".
  for (const std::string& e : kind.extensions) {
    if (IsRegularFile(root_ / (path + e))) found.push_back({path, path + e});
  }
  if (found.size() > 1) {
    throw ResourceError("Resource " + Quoted(path) + " is ambiguous: both " + Quoted(found[0].file) + " and " +
                        Quoted(found[1].file) + " exist; keep one");
  }
  if (found.size() == 1) {
    // Done after the match because canonical fails for a file that does not exist.
    CheckInside(root_ / found[0].file, found[0].file);
    return found[0];
  }

  // Nothing of the kind: say what is there instead, if anything.
  std::error_code ec;
  const fs::path full = root_ / path;
  if (fs::is_directory(full, ec)) {
    throw ResourceError("Resource " + Quoted(path) + " is a folder, not a " + kind.name);
  }
  // Reached for a path such as "hero.yaml": "hero.yaml.yaml" was not found, but the path itself
  // names a file.
  if (IsRegularFile(full)) {
    throw ResourceError("No " + kind.name + " at " + Quoted(path) + ": give the path without its extension");
  }
  const fs::path folder = full.parent_path();
  // The dot keeps "hero" from matching "hero2.png" while still finding "hero.png".
  const std::string stem = full.filename().string() + ".";
  if (fs::is_directory(folder, ec)) {
    std::vector<std::string> others;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(stem)) others.push_back(name);
    }
    // Directory order is unspecified; sorting makes the message name the same file each time.
    std::sort(others.begin(), others.end());
    if (!others.empty()) {
      const std::size_t slash = path.rfind('/');
      // The listed names have no folder, so it is put back: for "UI/hero" the prefix is "UI/".
      const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
      throw ResourceError("Resource " + Quoted(path) + " is not a " + kind.name + ": found " +
                          Quoted(prefix + others.front()) + " (a " + kind.name + " ends in " +
                          ExtensionList(kind) + ")");
    }
  }
  throw ResourceError("No " + kind.name + " at " + Quoted(path) + " (looked for " + ExtensionList(kind) +
                      " under the content folder)");
}

bool ResourceStore::Contains(std::string_view rawPath, const ResourceKind& kind) const {
  const std::string path(CheckPath(rawPath, false));
  int count = 0;
  for (const std::string& e : kind.extensions) count += IsRegularFile(root_ / (path + e)) ? 1 : 0;
  // Find throws when nothing matches, so a missing resource has to be answered before calling it.
  if (count == 0) return false;
  Find(path, kind);  // reports duplicates and files outside the root
  return true;
}

std::string ResourceStore::LoadText(std::string_view path, const ResourceKind& kind) const {
  return LoadText(Find(path, kind));
}

std::string ResourceStore::LoadText(const ResourceEntry& entry) const {
  const fs::path full = root_ / entry.file;
  // Repeated for each read, since an entry is plain data and the file behind it may have changed
  // since it was found.
  CheckInside(full, entry.file);
  std::error_code ec;
  const auto size = fs::file_size(full, ec);
  if (ec) throw ResourceError(entry.file, 0, 0, "cannot be read: " + ec.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxTextBytes) {
    throw ResourceError(entry.file, 0, 0,
                        "is " + std::to_string(size) + " bytes; text resources are limited to " +
                            std::to_string(kMaxTextBytes) + " bytes (1 MiB)");
  }
  // Binary mode turns off newline translation, so the bytes read agree with the size from the file
  // system.
  std::ifstream in(full, std::ios::binary);
  if (!in) throw ResourceError(entry.file, 0, 0, "cannot be opened");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // If the file shrank after it was measured, the unused tail is cut off; bytes added since then
  // are not read. A short read sets the fail and eof bits but not bad, so it is accepted.
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw ResourceError(entry.file, 0, 0, "cannot be read");
  return text;
}

std::vector<ResourceEntry> ResourceStore::List(std::string_view rawFolder, const ResourceKind& kind) const {
  const std::string folder(CheckPath(rawFolder, true));
  const fs::path full = folder.empty() ? root_ : root_ / folder;
  std::error_code ec;
  if (!fs::exists(full, ec)) return {};
  if (!fs::is_directory(full, ec)) {
    throw ResourceError("Resource folder " + Quoted(folder) + " is a file, not a folder");
  }
  if (!folder.empty()) CheckInside(full, folder);

  std::vector<ResourceEntry> entries;
  fs::recursive_directory_iterator it(full, fs::directory_options::none, ec);
  if (ec) throw ResourceError("Resource folder " + Quoted(folder) + " cannot be listed: " + ec.message());
  for (const fs::recursive_directory_iterator end; it != end; it.increment(ec)) {
    if (ec) throw ResourceError("Resource folder " + Quoted(folder) + " cannot be listed: " + ec.message());
    const fs::path& p = it->path();
    const std::string name = p.filename().string();
    const std::string_view extension = MatchExtension(name, kind);
    // The name test comes first and spares a file system query for other files. The second test
    // drops folders whose names end in an extension of the kind.
    if (extension.empty() || !IsRegularFile(p)) continue;
    const std::string file = p.lexically_relative(root_).generic_string();
    CheckInside(p, file);
    // Cuts the matched extension: "Prefabs/UI/button.yaml" has 22 characters, and removing 5
    // leaves "Prefabs/UI/button".
    entries.push_back({file.substr(0, file.size() - extension.size()), file});
  }
  // Entries with equal paths end up side by side, which the duplicate check below relies on.
  // Ordering those by file name fixes the order in its message.
  std::sort(entries.begin(), entries.end(),
            [](const ResourceEntry& a, const ResourceEntry& b) { return a.path != b.path ? a.path < b.path : a.file < b.file; });
  for (std::size_t i = 1; i < entries.size(); ++i) {
    if (entries[i].path == entries[i - 1].path) {
      throw ResourceError("Resource " + Quoted(entries[i].path) + " is ambiguous: both " +
                          Quoted(entries[i - 1].file) + " and " + Quoted(entries[i].file) + " exist; keep one");
    }
  }
  return entries;
}

std::vector<TextResource> ResourceStore::LoadAll(std::string_view folder, const ResourceKind& kind) const {
  std::vector<TextResource> out;
  for (ResourceEntry& e : List(folder, kind)) {
    // Must run before the moves below, which take the file name out of the entry. A failure here
    // throws, and the texts loaded so far are discarded.
    std::string text = LoadText(e);
    out.push_back({std::move(e.path), std::move(e.file), std::move(text)});
  }
  return out;
}

}  // namespace engine

