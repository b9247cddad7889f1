/*
 * Converts an input recording to and from a line-based text and stores it on disk. The text has a
 * format line, then build, seed, level and frames, one line per event, a state line and an end
 * line with a checksum of all before it. FromText checks the checksum before it parses any line,
 * then reads through LineReader, which reports the line number of what it rejects. Write and Read
 * wrap ToText and FromText with file handling, and failures found here are thrown as
 * RecordingError.
 */
#include "engine/host/InputRecording.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr std::string_view kMagic = "orvane-recording";
constexpr int kVersion = 1;
// Larger than any honest recording (hours of moves every frame); a bigger file is not read.
constexpr std::uintmax_t kMaxFileBytes = 512u * 1024u * 1024u;

// 64-bit FNV-1a: xor in a byte, then multiply, wrapping modulo 2^64. The cast to unsigned char
// matters where char is signed, since a byte above 127 would otherwise be sign-extended and flip
// the upper bits as well.
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Sixteen digits with leading zeros, plus the terminator: 255 becomes "00000000000000ff". FromText
// compares this text directly, so the width and lower case are part of the format.
std::string Hex64(std::uint64_t value) {
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(value));
  return buffer;
}

// to_chars ignores the locale and writes the shortest text that reads back as the same float, so
// 1/60 becomes "0.016666668" and a replay gets the exact value.
void AppendFloat(std::string& out, float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

const char* PointerKindName(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down: return "down";
    case PointerEvent::Kind::Move: return "move";
    case PointerEvent::Kind::Up: return "up";
  }
  // Reached only by a value outside the three kinds.
  return "move";
}

// Reads the space-separated words of one line, each as what the caller asks for.
class LineReader {
 public:
  // Keeps a view of the line and a reference to the file name, so both must outlive the reader.
  LineReader(std::string_view line, const std::string& file, int number)
      : line_(line), file_(file), number_(number) {}

  // Only the space character separates words, and a run of spaces counts as one. The result points
  // into the line; nothing is copied.
  std::string_view Word(const char* what) {
    while (at_ < line_.size() && line_[at_] == ' ') ++at_;
    const std::size_t start = at_;
    while (at_ < line_.size() && line_[at_] != ' ') ++at_;
    if (start == at_) Fail(std::string("missing ") + what);
    return line_.substr(start, at_ - start);
  }
  template <class T>
  T Number(const char* what) {
    const std::string_view word = Word(what);
    T value{};
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up: "12x" stops at the x and fails. A value too large for T
    // fails as well, and so does "-1" for an unsigned T.
    if (result.ec != std::errc() || result.ptr != word.data() + word.size()) {
      Fail(std::string(what) + " \"" + std::string(word) + "\" is not a number");
    }
    return value;
  }
  /// The rest of the line after the words read so far (leading spaces skipped).
  std::string_view Rest() {
    while (at_ < line_.size() && line_[at_] == ' ') ++at_;
    return line_.substr(at_);
  }
  // Trailing spaces are accepted; any further word is an error.
  void End() {
    if (!Rest().empty()) Fail("unexpected \"" + std::string(Rest()) + "\" at the end of the line");
  }
  [[noreturn]] void Fail(const std::string& problem) const {
    throw RecordingError(file_ + ": damaged recording: line " + std::to_string(number_) + ": " + problem);
  }

 private:
  std::string_view line_;
  const std::string& file_;
  int number_;
  std::size_t at_ = 0;
};

}  // namespace

// The state must be free of spaces and the build of line breaks, because FromText reads the state
// as one word and the build as the rest of its line.
std::string InputRecording::ToText() const {
  std::string out;
  out.reserve(128 + events.size() * 24);
  out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
  // The reader rejects a missing value, so an empty build is written as "unknown" and an empty
  // state as "-". The "-" turns back into an empty state, while the build reads back as "unknown".
  out += "build " + (build.empty() ? std::string("unknown") : build) + "\n";
  out += "seed " + std::to_string(seed) + "\n";
  out += "level " + std::to_string(level) + "\n";
  out += "frames " + std::to_string(frames) + "\n";
  for (const ScriptedEvent& e : events) {
    const std::string frame = std::to_string(e.frame);
    switch (e.kind) {
      case ScriptedEvent::Kind::Pointer:
        out += "p " + frame + " " + PointerKindName(e.pointer.kind) + " ";
        AppendFloat(out, e.pointer.position.x);
        out += ' ';
        AppendFloat(out, e.pointer.position.y);
        break;
      case ScriptedEvent::Kind::Focus: out += "f " + frame + (e.state ? " 1" : " 0"); break;
      case ScriptedEvent::Kind::Pause: out += "z " + frame + (e.state ? " 1" : " 0"); break;
      case ScriptedEvent::Kind::FrameTime:
        out += "t " + frame + " ";
        AppendFloat(out, e.seconds);
        break;
      case ScriptedEvent::Kind::Screen:
        out += "s " + frame + " " + std::to_string(e.width) + " " + std::to_string(e.height);
        break;
      case ScriptedEvent::Kind::Back: out += "b " + frame; break;
      // `continue` also skips the line break below, so a Quit leaves no blank line behind.
      case ScriptedEvent::Kind::Quit: continue;  // a run's end is its frame count
    }
    out += '\n';
  }
  out += "state " + (state.empty() ? std::string("-") : state) + "\n";
  // The hash is taken before this line is appended, so it covers everything through the state
  // line's break, the same bytes FromText checks.
  out += "end " + Hex64(Fnv1a64(out)) + "\n";
  return out;
}

// Checks go from coarse to fine, each with its own message: wrong kind of file, cut short,
// altered, then the single lines. An empty expectedBuild accepts a recording of any build.
InputRecording InputRecording::FromText(const std::string& text, const std::string& file,
                                        const std::string& expectedBuild) {
  const std::string_view all(text);
  if (all.substr(0, kMagic.size() + 1) != std::string(kMagic) + " ") {
    throw RecordingError(file + ": not an input recording (it does not start with \"" + std::string(kMagic) + "\")");
  }

  // The last line must be "end <checksum>" over everything before it.
  std::string_view body = all;
  // The final line break is optional.
  if (!body.empty() && body.back() == '\n') body.remove_suffix(1);
  const std::size_t lastBreak = body.rfind('\n');
  const std::string_view lastLine = lastBreak == std::string_view::npos ? body : body.substr(lastBreak + 1);
  if (lastLine.substr(0, 4) != "end " || lastBreak == std::string_view::npos) {
    throw RecordingError(file + ": truncated recording: it has no end line (it stops after " +
                         std::to_string(std::count(all.begin(), all.end(), '\n')) + " lines)");
  }
  const std::string_view covered = all.substr(0, lastBreak + 1);
  if (lastLine.substr(4) != Hex64(Fnv1a64(covered))) {
    throw RecordingError(file + ": damaged recording: its checksum does not match its contents");
  }

  InputRecording r;
  int number = 0;
  std::size_t at = 0;
  // Takes the line at `at` and steps past its break: in "build 7\nseed 3\n" the first line ends at
  // 7 and `at` becomes 8. If the header stops early, the line comes out empty and the next Word
  // call reports what is missing.
  auto nextLine = [&]() -> LineReader {
    const std::size_t end = covered.find('\n', at);
    const std::string_view line = covered.substr(at, end - at);
    at = end + 1;
    return LineReader(line, file, ++number);
  };
  auto expectKey = [&](LineReader& reader, std::string_view key) {
    const std::string_view word = reader.Word(std::string(key).c_str());
    if (word != key) reader.Fail("expected \"" + std::string(key) + "\", found \"" + std::string(word) + "\"");
  };

  {
    LineReader reader = nextLine();
    reader.Word("format");
    const int version = reader.Number<int>("format version");
    // Checked before the other lines are read, since another version may lay them out differently.
    if (version != kVersion) {
      throw RecordingError(file + ": recording format " + std::to_string(version) + " is not supported (this build reads " +
                           std::to_string(kVersion) + ")");
    }
    reader.End();
  }
  {
    LineReader reader = nextLine();
    expectKey(reader, "build");
    // Rest, not Word, so a build name may contain spaces.
    r.build = std::string(reader.Rest());
    if (r.build.empty()) reader.Fail("missing build");
  }
  if (!expectedBuild.empty() && r.build != expectedBuild) {
    throw RecordingError(file + ": recorded by another build (" + r.build + "); this is build " + expectedBuild);
  }
  {
    LineReader reader = nextLine();
    expectKey(reader, "seed");
    r.seed = reader.Number<std::uint32_t>("seed");
    reader.End();
  }
  {
    LineReader reader = nextLine();
    expectKey(reader, "level");
    r.level = reader.Number<std::int32_t>("level");
    if (r.level < 1) reader.Fail("level " + std::to_string(r.level) + " is below 1");
    reader.End();
  }
  {
    LineReader reader = nextLine();
    expectKey(reader, "frames");
    r.frames = reader.Number<std::int64_t>("frames");
    if (r.frames < 0) reader.Fail("a negative frame count");
    reader.End();
  }

  // Frames start at 1 and must not go down, though events may share one. In a recording of 100
  // frames, after an event at frame 40, frame 39 is rejected, 40 and 101 pass, and 102 is
  // rejected.
  std::int64_t lastFrame = 1;
  bool sawState = false;
  while (at < covered.size()) {
    LineReader reader = nextLine();
    const std::string_view key = reader.Word("record");
    // The state line must come last, so a second state line is refused here too.
    if (sawState) reader.Fail("\"" + std::string(key) + "\" after the state line");
    if (key == "state") {
      const std::string_view state = reader.Word("state");
      r.state = state == "-" ? std::string() : std::string(state);
      reader.End();
      sawState = true;
      continue;
    }
    ScriptedEvent e;
    e.frame = reader.Number<std::int64_t>("frame");
    // Notifications after the last frame (a window closing) belong to frame frames + 1.
    if (e.frame < lastFrame || e.frame > r.frames + 1) {
      reader.Fail("frame " + std::to_string(e.frame) + " is out of order (after frame " + std::to_string(lastFrame) +
                  ", in a recording of " + std::to_string(r.frames) + " frames)");
    }
    lastFrame = e.frame;
    if (key == "p") {
      e.kind = ScriptedEvent::Kind::Pointer;
      const std::string_view kind = reader.Word("pointer kind");
      if (kind == "down") {
        e.pointer.kind = PointerEvent::Kind::Down;
      } else if (kind == "move") {
        e.pointer.kind = PointerEvent::Kind::Move;
      } else if (kind == "up") {
        e.pointer.kind = PointerEvent::Kind::Up;
      } else {
        reader.Fail("unknown pointer kind \"" + std::string(kind) + "\" (down, move or up)");
      }
      e.pointer.position.x = reader.Number<float>("x");
      e.pointer.position.y = reader.Number<float>("y");
    } else if (key == "f" || key == "z") {
      e.kind = key == "f" ? ScriptedEvent::Kind::Focus : ScriptedEvent::Kind::Pause;
      const int state = reader.Number<int>("state");
      if (state != 0 && state != 1) reader.Fail("state " + std::to_string(state) + " is not 0 or 1");
      e.state = state == 1;
    } else if (key == "t") {
      e.kind = ScriptedEvent::Kind::FrameTime;
      e.seconds = reader.Number<float>("seconds");
      // Written as a negated range so that NaN, which from_chars can read, is rejected as well.
      if (!(e.seconds > 0.0f && e.seconds <= 10.0f)) reader.Fail("a frame length outside (0, 10] seconds");
    } else if (key == "b") {
      e.kind = ScriptedEvent::Kind::Back;
    } else if (key == "s") {
      e.kind = ScriptedEvent::Kind::Screen;
      e.width = reader.Number<int>("width");
      e.height = reader.Number<int>("height");
      if (e.width <= 0 || e.height <= 0) reader.Fail("a screen size that is not positive");
    } else {
      reader.Fail("unknown record \"" + std::string(key) + "\"");
    }
    reader.End();
    r.events.push_back(e);
  }
  if (!sawState) {
    throw RecordingError(file + ": damaged recording: the state line is missing");
  }
  return r;
}

// Writes to a neighbouring file and renames it into place, so a failed write leaves an earlier
// recording as it was. For "run.txt" the temporary is "run.txt.part", in the same directory, which
// keeps the rename within one file system.
void InputRecording::Write(const std::filesystem::path& file) const {
  const std::string text = ToText();
  std::filesystem::path temporary = file;
  temporary += ".part";
  {
    // Binary mode keeps line breaks untranslated, as the checksum covers the exact bytes. The
    // enclosing block closes the stream before the rename, which some platforms need.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw RecordingError(file.string() + ": cannot be written (cannot create " + temporary.string() + ")");
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Forces buffered bytes out now, so that a full disk shows up in the test below.
    out.flush();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw RecordingError(file.string() + ": cannot be written (the disk may be full)");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw RecordingError(file.string() + ": cannot be written (" + error.message() + ")");
  }
}

InputRecording InputRecording::Read(const std::filesystem::path& file, const std::string& expectedBuild) {
  std::error_code error;
  // The size is checked before loading, so an oversized file is refused without filling memory. A
  // missing file already fails here.
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) throw RecordingError(file.string() + ": cannot be read (" + error.message() + ")");
  if (size > kMaxFileBytes) {
    throw RecordingError(file.string() + ": not an input recording (" + std::to_string(size) + " bytes is too large)");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw RecordingError(file.string() + ": cannot be read");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromText(text, file.string(), expectedBuild);
}

}  // namespace engine
