#pragma once
// File-system side of the preferences store: private directories and files, a first look at a
// file's header, and moving a damaged store aside. Errors are PrefsError naming the path.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::PrefsFile {

/// The files SQLite keeps next to a database, by suffix; they travel with it when it is moved.
inline constexpr std::array<std::string_view, 3> kCompanionSuffixes{"-wal", "-shm", "-journal"};

/// Creates the missing directories above `file`, each readable by the user only (0700).
void CreateParentDirectories(const std::filesystem::path& file);

/// Creates `file` empty with mode 0600 when absent (making its directory entry durable), and
/// brings an existing file and its companions to 0600.
void CreatePrivate(const std::filesystem::path& file);

/// Why `file` cannot be an SQLite database judging by its header, or nothing when it can be one.
/// A zero-length file can be one: SQLite treats it as an empty database.
std::optional<std::string> HeaderProblem(const std::filesystem::path& file);

/// Size of `file` in bytes; 0 when it does not exist.
std::uintmax_t SizeOf(const std::filesystem::path& file);

/// `file` with `suffix` appended to its name ("prefs.db" + "-wal").
std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix);

/// Renames `file` and its companions to "<name>.corrupt-<YYYYmmdd-HHMMSS>[-n]" (plus suffix) next
/// to it, choosing n so that nothing is overwritten, and returns the new path of `file`.
std::filesystem::path MoveAside(const std::filesystem::path& file);

}  // namespace engine::PrefsFile
