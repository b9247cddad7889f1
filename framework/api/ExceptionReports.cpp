/*
 * Turns a crash into a text file and later hands that file to the API. Both writing paths, the
 * signal handler and Write, fill a Buffer through AddCommon and AddInputHistory and put it on disk
 * with Commit; Read takes the same layout apart for SendQueued. They share `prepared`, which
 * Install fills before it arms the handlers, the ring of pointer events fed by the world's input
 * phase, and the `writing` flag, which lets one report be written at a time. Queued sets the order
 * in which Prune drops reports and SendQueued files them.
 */
#include "framework/api/ExceptionReports.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/World.h"
#include "framework/api/Api.h"
#include "framework/resources/Build.h"

namespace Orvane::Api {
namespace {

// Read refuses a file that does not begin with exactly this line, so changing the text makes
// SendQueued remove reports that are already waiting.
constexpr const char* header = "Orvane Runner exception report\n";

// What the signal path needs, prepared at Install (no allocation once armed).
struct Prepared {
  char folder[1024] = {0};
  char build[32] = "0";
  char seed[32] = "none";
};
// Until Install runs, the build reads "0" and the seed "none"; Write then fills in only the
// folder.
Prepared prepared;

struct InputRecord {
  std::int64_t frame;
  int kind;
  int x;
  int y;
};
// A ring: event number n sits in slot n % 300. `historyCount` counts the events ever recorded, not
// those still held.
std::array<InputRecord, ExceptionReports::inputEvents> history{};
std::atomic<std::size_t> historyCount{0};
std::atomic<bool> writing{false};
std::atomic<int> sequence{0};

// Async-signal-safe text helpers on a fixed buffer.
struct Buffer {
  char data[64 * 1024];
  std::size_t size = 0;
  void Add(const char* text) {
    // Text that no longer fits is dropped without notice, so an overlong report loses its end.
    for (; *text != 0 && size < sizeof data; ++text) data[size++] = *text;
  }
  void Add(long long value) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    // Negating the lowest long long directly would overflow, so 1 is added before the negation and
    // given back after it: for -5, -(-5 + 1) is 4, and 4 + 1 is 5.
    unsigned long long v = negative ? static_cast<unsigned long long>(-(value + 1)) + 1 : static_cast<unsigned long long>(value);
    do {
      // Digits come out lowest first, 305 as 5, 0, 3, and are written backwards below. Testing at
      // the end of the loop lets 0 give one digit.
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    if (negative) Add("-");
    while (n > 0 && size < sizeof data) data[size++] = digits[--n];
  }
};
Buffer signalBuffer;

void AddInputHistory(Buffer& out) {
  const std::size_t count = historyCount.load();
  const std::size_t shown = std::min(count, history.size());
  out.Add("input (last ");
  out.Add(static_cast<long long>(shown));
  out.Add(" pointer events):\n");
  // Runs from the oldest event still held to the newest. After 1000 events, i goes from 700 to
  // 999, which reads slots 100 to 299 and then 0 to 99.
  for (std::size_t i = count - shown; i < count; ++i) {
    const InputRecord& r = history[i % history.size()];
    out.Add("frame ");
    out.Add(static_cast<long long>(r.frame));
    out.Add(r.kind == 0 ? " down " : r.kind == 1 ? " move " : " up ");
    out.Add(static_cast<long long>(r.x));
    out.Add(" ");
    out.Add(static_cast<long long>(r.y));
    out.Add("\n");
  }
}

void AddCommon(Buffer& out, const char* condition) {
  // Read depends on this order: the condition line must follow the header directly, and whatever
  // comes after it is taken as the trace.
  out.Add(header);
  out.Add("condition: ");
  out.Add(condition);
  out.Add("\nbuild: ");
  out.Add(prepared.build);
  out.Add("\nseed: ");
  out.Add(prepared.seed);
  out.Add("\n");
}

// Writes `out` to a new report file: "<folder>/report-<seconds>-<pid>.txt", through a ".tmp".
bool Commit(const Buffer& out, char* finalPath, std::size_t finalSize) {
  Buffer path;
  path.Add(prepared.folder);
  path.Add("/report-");
  path.Add(static_cast<long long>(::time(nullptr)));
  path.Add("-");
  path.Add(static_cast<long long>(::getpid()));
  path.Add("-");
  // The running number keeps two reports of one process in the same second from sharing a name.
  path.Add(static_cast<long long>(sequence.fetch_add(1)));
  path.Add(".txt");
  // The 5 is ".tmp" with its terminating zero; the second test leaves room for the zero in the
  // caller's array.
  if (path.size + 5 >= sizeof path.data || path.size >= finalSize) return false;
  std::memcpy(finalPath, path.data, path.size);
  finalPath[path.size] = 0;
  char temporary[sizeof path.data];
  std::memcpy(temporary, path.data, path.size);
  std::memcpy(temporary + path.size, ".tmp", 5);
  const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return false;
  std::size_t written = 0;
  // A write may take fewer bytes than asked, so each round goes on where the last one stopped. An
  // error ends the loop early, and the size check at the end then makes Commit fail.
  while (written < out.size) {
    const ssize_t n = ::write(fd, out.data + written, out.size - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  ::fsync(fd);
  ::close(fd);
  // The rename comes last, after the text is complete and fsync has run. A file left behind by a
  // failure still ends in ".tmp", which Queued passes over.
  return written == out.size && ::rename(temporary, finalPath) == 0;
}

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
  }
  return "signal";
}

// Set once this process wrote its report: the abort that follows an uncaught exception's report
// must not write a second one.
std::atomic<bool> reported{false};

void OnFatalSignal(int signal) {
  // The flag is not given back here, because the process is about to end. If Write failed before
  // an abort, `reported` is still false and the handler tries once more.
  if (!reported.load() && !writing.exchange(true)) {
    Buffer& out = signalBuffer;
    out.size = 0;
    char condition[64] = "fatal signal ";
    Buffer number;
    number.Add(static_cast<long long>(signal));
    std::strncat(condition, number.data, number.size);
    std::strcat(condition, " (");
    std::strcat(condition, SignalName(signal));
    std::strcat(condition, ")");
    AddCommon(out, condition);
    out.Add("stack:\n");
    // backtrace_symbols_fd writes straight to a file; keep the text in a pipe-free way: write
    // the frames as addresses here (symbols need malloc).
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    for (int i = 0; i < depth; ++i) {
      out.Add("  #");
      out.Add(static_cast<long long>(i));
      out.Add(" 0x");
      char hex[20];
      auto value = reinterpret_cast<std::uintptr_t>(frames[i]);
      int n = 0;
      // Hex digits also come out lowest first: 0x1f gives 'f', then '1', and the next loop turns
      // them round.
      do {
        const int digit = static_cast<int>(value & 0xF);
        hex[n++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        value >>= 4;
      } while (value != 0 && n < 19);
      while (n > 0) {
        const char c[2] = {hex[--n], 0};
        out.Add(c);
      }
      out.Add("\n");
    }
    AddInputHistory(out);
    char path[1200];
    Commit(out, path, sizeof path);
  }
  // The default action ends the process (and dumps core where the system wants one).
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

std::string StackText() {
  void* frames[64];
  const int depth = ::backtrace(frames, 64);
  // The strings live in one malloc block, hence the single free below. If that allocation fails,
  // each frame is shown as "?".
  char** symbols = ::backtrace_symbols(frames, depth);
  std::string text;
  for (int i = 0; i < depth; ++i) text += "  #" + std::to_string(i) + " " + (symbols != nullptr ? symbols[i] : "?") + "\n";
  std::free(symbols);
  return text;
}

void OnTerminate() {
  std::string condition = "uncaught exception";
  // Rethrowing is how the message of an exception of unknown type is reached. One not derived from
  // std::exception, or a terminate with no exception in flight, keeps the plain text.
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      condition = std::string("uncaught exception: ") + e.what();
    } catch (...) {
    }
  }
  ExceptionReports::Write(condition);
  std::abort();
}

}  // namespace

namespace {
bool installed = false;
}  // namespace

bool ExceptionReports::IsInstalled() { return installed; }

std::filesystem::path ExceptionReports::Folder() { return engine::Paths::DataDirectory() / folderName; }

void ExceptionReports::Install(engine::World* world, std::optional<std::uint32_t> seed) {
  installed = true;
  const std::filesystem::path folder = Folder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) engine::Log::Error("Exception reports: cannot make the folder " + folder.string() + ": " + error.message());
  std::snprintf(prepared.folder, sizeof prepared.folder, "%s", folder.string().c_str());
  Build::EnsureInitialized();
  std::snprintf(prepared.build, sizeof prepared.build, "%d", Build::info() ? Build::info()->id : 0);
  if (seed) std::snprintf(prepared.seed, sizeof prepared.seed, "%u", *seed);
  {
    void* warm[4];
    ::backtrace(warm, 4);  // loads the unwinder now: the signal path must not
  }
  Prune();
  if (world != nullptr) {
    world->AddSystem(engine::FramePhase::Input, [world] {
      for (const engine::PointerEvent& e : world->input().events()) {
        const std::size_t at = historyCount.load(std::memory_order_relaxed);
        // The slot is filled before the count grows, so a reader that sees the new count finds the
        // event already in place.
        history[at % history.size()] = {world->clock().frameCount, static_cast<int>(e.kind),
                                        static_cast<int>(e.position.x), static_cast<int>(e.position.y)};
        historyCount.store(at + 1, std::memory_order_release);
      }
    });
  }
  struct sigaction action{};
  action.sa_handler = &OnFatalSignal;
  sigemptyset(&action.sa_mask);
  // Puts a signal back to its default action on entry to the handler, so the same signal raised by
  // the handler itself ends the process instead of entering it again.
  action.sa_flags = SA_RESETHAND;
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(signal, &action, nullptr);
  std::set_terminate(&OnTerminate);
}

std::filesystem::path ExceptionReports::Write(const std::string& condition) {
  // A call made while another report is being written returns an empty path and writes nothing.
  // The flag also guards the static buffer below.
  if (writing.exchange(true)) return {};
  if (prepared.folder[0] == 0) std::snprintf(prepared.folder, sizeof prepared.folder, "%s", Folder().string().c_str());
  std::error_code error;
  std::filesystem::create_directories(prepared.folder, error);
  // With 50 reports queued, keeping 49 drops one, and the new file brings the queue back to 50.
  Prune(maxReports - 1);  // room for this one
  static Buffer out;  // large: not on the stack
  out.size = 0;
  std::string oneLine = condition;
  // Read ends the condition at the first newline, so a message of several lines must be made one
  // line or its rest would land in the trace.
  std::replace(oneLine.begin(), oneLine.end(), '\n', ' ');
  AddCommon(out, oneLine.c_str());
  out.Add("stack:\n");
  out.Add(StackText().c_str());
  AddInputHistory(out);
  char path[1200];
  const bool ok = Commit(out, path, sizeof path);
  if (ok) reported = true;
  writing = false;
  if (!ok) {
    engine::Log::Error("Exception reports: could not write a report into " + std::string(prepared.folder));
    return {};
  }
  engine::Log::Info(std::string("Exception reports: queued ") + path);
  return path;
}

std::vector<std::filesystem::path> ExceptionReports::Queued() {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code error;
  // With the error code given, a folder that does not exist yields an empty list instead of
  // throwing.
  for (const auto& entry : std::filesystem::directory_iterator(Folder(), error)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("report-", 0) != 0 || entry.path().extension() != ".txt") continue;
    found.emplace_back(entry.last_write_time(error), entry.path());
  }
  // Pairs sort by write time first; files with equal times are ordered by path.
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> files;
  for (auto& [time, path] : found) files.push_back(std::move(path));
  return files;
}

void ExceptionReports::Prune(std::size_t keep) {
  const std::vector<std::filesystem::path> files = Queued();
  if (files.size() <= keep) return;
  // Files are oldest first, so the front goes: with 52 files and `keep` at 50, indices 0 and 1 are
  // removed.
  for (std::size_t i = 0; i + keep < files.size(); ++i) {
    std::error_code error;
    std::filesystem::remove(files[i], error);
    engine::Log::Warning("Exception reports: dropped the oldest report " + files[i].filename().string() +
                         " (at most " + std::to_string(maxReports) + " are kept)");
  }
}

ExceptionReports::Parsed ExceptionReports::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string whole = text.str();
  // A file that could not be opened is refused here too, since `in` has already failed.
  if (!in || whole.rfind(header, 0) != 0)
    throw std::runtime_error("Exception reports: " + file.string() + " is not a report (no header line)");
  const std::size_t start = std::strlen(header);
  const std::string conditionKey = "condition: ";
  if (whole.compare(start, conditionKey.size(), conditionKey) != 0)
    throw std::runtime_error("Exception reports: " + file.string() + " has no condition line");
  const std::size_t end = whole.find('\n', start);
  Parsed parsed;
  // If the condition line has no newline, `end` is npos and substr simply takes the rest of the
  // text; the trace is then empty.
  parsed.condition = whole.substr(start + conditionKey.size(), end - start - conditionKey.size());
  parsed.trace = end == std::string::npos ? "" : whole.substr(end + 1);
  return parsed;
}

std::size_t ExceptionReports::SendQueued() {
  // Without an address the queue is left as it is, to wait for a later launch.
  if (!Api::IsConfigured()) return 0;
  Prune();
  std::size_t started = 0;
  for (const std::filesystem::path& file : Queued()) {
    Parsed report;
    try {
      report = Read(file);
    } catch (const std::exception& e) {
      // A file that cannot be parsed would fail again at each launch, so it is removed and not
      // counted as a send.
      engine::Log::Error(std::string(e.what()) + "; it is removed");
      std::error_code error;
      std::filesystem::remove(file, error);
      continue;
    }
    ++started;
    // The path is captured by value because the answer may arrive after this loop has ended.
    Exceptions::Create(report.condition, report.trace).Then([file](const engine::Task<std::string>& answer) {
      if (answer.IsFaulted()) {
        engine::Log::Warning("Exception reports: " + file.filename().string() + " stays queued (the server did not answer)");
        return;
      }
      std::error_code error;
      std::filesystem::remove(file, error);
      engine::Log::Info("Exception reports: sent " + file.filename().string());
    });
  }
  return started;
}

}  // namespace Orvane::Api
