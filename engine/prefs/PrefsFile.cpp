#include "engine/prefs/PrefsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine::PrefsFile {
namespace fs = std::filesystem;

namespace {

constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kPrivateDirectory = 0700;

// Appended piecewise: "'" + string + "'" trips GCC 12's -Wrestrict at -O3.
std::string Quoted(const fs::path& path) {
  std::string quoted = "'";
  quoted += path.string();
  quoted += '\'';
  return quoted;
}

std::string ErrnoText() { return std::strerror(errno); }

// A new file's name lives in its directory; without this a power loss can forget the file.
void SyncDirectory(const fs::path& directory) {
  const fs::path dir = directory.empty() ? fs::path(".") : directory;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    Log::Warning("Could not sync directory " + Quoted(dir) + " of the preferences store: " + ErrnoText());
  }
  if (fd >= 0) ::close(fd);
}

// Brings an existing companion file to 0600; SQLite copies the database's mode only when it
// creates them, so ones left by an older, laxer run are tightened here.
void TightenCompanion(const fs::path& file) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 0777) == kPrivateFile) return;
  if (::chmod(file.c_str(), kPrivateFile) != 0) {
    Log::Warning("Could not make " + Quoted(file) + " private (mode 0600): " + ErrnoText());
  }
}

bool AnyExists(const fs::path& file) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(file, ec))) return true;
  for (std::string_view suffix : kCompanionSuffixes) {
    if (fs::exists(fs::symlink_status(WithSuffix(file, suffix), ec))) return true;
  }
  return false;
}

std::string LocalTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

void Rename(const fs::path& from, const fs::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    throw PrefsError("Could not move the damaged preferences store " + Quoted(from) + " aside to " + Quoted(to) +
                     ": " + ErrnoText());
  }
}

}  // namespace

void CreateParentDirectories(const fs::path& file) {
  std::vector<fs::path> missing;
  for (fs::path dir = file.parent_path(); !dir.empty(); dir = dir.parent_path()) {
    std::error_code ec;
    const fs::file_status status = fs::status(dir, ec);
    if (fs::is_directory(status)) break;
    if (fs::exists(status)) {
      throw PrefsError("Could not open preferences store " + Quoted(file) + ": " + Quoted(dir) +
                       " is not a directory.");
    }
    if (status.type() != fs::file_type::not_found) {
      throw PrefsError("Could not open preferences store " + Quoted(file) + ": cannot inspect directory " +
                       Quoted(dir) + ": " + ec.message());
    }
    missing.push_back(dir);
    if (dir == dir.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (::mkdir(it->c_str(), kPrivateDirectory) != 0) {
      if (errno == EEXIST) continue;  // made by someone else meanwhile: not ours to change
      throw PrefsError("Could not open preferences store " + Quoted(file) + ": cannot create directory " + Quoted(*it) +
                       ": " + ErrnoText());
    }
    // mkdir's mode passes through the umask, which may be lax or oddly strict; state it exactly.
    if (::chmod(it->c_str(), kPrivateDirectory) != 0) {
      throw PrefsError("Could not open preferences store " + Quoted(file) + ": cannot make directory " + Quoted(*it) +
                       " private: " + ErrnoText());
    }
  }
}

void CreatePrivate(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
  const bool created = fd >= 0;
  if (!created) {
    if (errno != EEXIST) {
      const std::string message = "Could not create preferences store " + Quoted(file) + ": " + ErrnoText();
      if (errno == ENOSPC || errno == EDQUOT || errno == EROFS || errno == EIO) throw PrefsUnavailableError(message);
      throw PrefsError(message);
    }
    fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw PrefsError("Could not open preferences store " + Quoted(file) + ": " + ErrnoText());
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw PrefsError("Could not open preferences store " + Quoted(file) + ": it is not a regular file.");
  }
  // Exactly 0600 whatever the umask did; SQLite gives its -wal/-shm files the database's mode.
  if ((st.st_mode & 0777) != kPrivateFile && ::fchmod(fd, kPrivateFile) != 0) {
    Log::Warning("Could not make " + Quoted(file) + " private (mode 0600): " + ErrnoText());
  }
  ::close(fd);
  if (created) SyncDirectory(file.parent_path());
  for (std::string_view suffix : kCompanionSuffixes) TightenCompanion(WithSuffix(file, suffix));
}

std::optional<std::string> HeaderProblem(const fs::path& file) {
  // The 100-byte header opens every SQLite database with these 16 bytes (the last one is NUL).
  static constexpr char kMagic[16] = "SQLite format 3";
  constexpr std::streamsize kHeaderSize = 100;

  std::ifstream in(file, std::ios::binary);
  if (!in) throw PrefsError("Could not read preferences store " + Quoted(file) + ".");
  char header[kHeaderSize];
  in.read(header, kHeaderSize);
  const std::streamsize length = in.gcount();
  if (length == 0) return std::nullopt;
  if (length < kHeaderSize) {
    return "too short for a database header: " + std::to_string(length) + " of 100 bytes";
  }
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return std::string("not an SQLite database");
  return std::nullopt;
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += suffix;
  return result;
}

fs::path MoveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
  fs::path aside = base;
  for (int n = 1; AnyExists(aside); ++n) aside = base + "-" + std::to_string(n);

  // Companions first: if we stop half-way, the damaged main file is still in place and is moved
  // again on the next open, rather than a fresh store meeting a stale -wal.
  std::error_code ec;
  for (std::string_view suffix : kCompanionSuffixes) {
    const fs::path companion = WithSuffix(file, suffix);
    if (fs::exists(fs::symlink_status(companion, ec))) Rename(companion, WithSuffix(aside, suffix));
  }
  Rename(file, aside);
  return aside;
}

}  // namespace engine::PrefsFile
