#pragma once
// Orvane::Api::ExceptionReports — crash reports that are not lost.
//
// Install() (at start-up) arms the handlers: an uncaught exception (std::terminate, or the app's
// own last-chance catch calling Write) or a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) writes one report file into the queue folder "reports" of the data directory before
// the process ends. A report holds the condition (the message or the signal), the stack, the
// build id, the run's seed and the last `inputEvents` pointer events of the attached world.
// Files are written beside and renamed into place, so a half-written report is never sent; the
// signal path uses only async-signal-safe calls on buffers prepared at Install.
//
// SendQueued() (the next launch) files every queued report through Exceptions::Create, oldest
// first, when the API has an address, and removes each one only after the server answered (with
// any status); a failed send keeps it for the next launch. The queue keeps at most `maxReports`:
// the oldest beyond are dropped with a log line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace Orvane::Api {

class ExceptionReports {
 public:
  static constexpr std::size_t maxReports = 50;
  static constexpr std::size_t inputEvents = 300;
  static constexpr const char* folderName = "reports";

  /// The queue folder below the data directory.
  static std::filesystem::path Folder();
  /// Arms the handlers; `world` (may be null) feeds the input history; `seed` is the run's seed.
  static void Install(engine::World* world, std::optional<std::uint32_t> seed);
  /// Whether Install ran in this process.
  static bool IsInstalled();
  /// Writes a report now (the app's last-chance catch); returns its file.
  static std::filesystem::path Write(const std::string& condition);
  /// The queued reports, oldest first.
  static std::vector<std::filesystem::path> Queued();
  /// Drops the oldest reports beyond `keep`, logging each.
  static void Prune(std::size_t keep = maxReports);
  /// Files every queued report (see above). Returns how many sends started.
  static std::size_t SendQueued();

  struct Parsed {
    std::string condition;
    std::string trace;
  };
  /// Reads a report file; std::runtime_error naming the file when it is not a report.
  static Parsed Read(const std::filesystem::path& file);
};

}  // namespace Orvane::Api
