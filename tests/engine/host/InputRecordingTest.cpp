// Input recordings: what the recorder hears reaches the file and comes back bit for bit, a replay
// of a recording records the same again, and damaged, cut or foreign files are refused naming the
// file and the problem.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/InputRecorder.h"
#include "engine/host/InputRecording.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The three helpers below fill just the fields that matter for their kind and leave the rest at
// the defaults, which SameEvents compares too.
ScriptedEvent Pointer(std::int64_t frame, PointerEvent::Kind kind, float x, float y) {
  ScriptedEvent e;
  e.frame = frame;
  e.kind = ScriptedEvent::Kind::Pointer;
  e.pointer = {kind, {x, y}};
  return e;
}
ScriptedEvent Notification(std::int64_t frame, ScriptedEvent::Kind kind, bool state) {
  ScriptedEvent e;
  e.frame = frame;
  e.kind = kind;
  e.state = state;
  return e;
}
ScriptedEvent FrameTime(std::int64_t frame, float seconds) {
  ScriptedEvent e;
  e.frame = frame;
  e.kind = ScriptedEvent::Kind::FrameTime;
  e.seconds = seconds;
  return e;
}

// Floats are compared exactly on purpose: a recording has to come back with the same bits, so a
// tolerance would hide digits lost in the text form.
bool SameEvents(const std::vector<ScriptedEvent>& a, const std::vector<ScriptedEvent>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const ScriptedEvent &x = a[i], &y = b[i];
    if (x.frame != y.frame || x.kind != y.kind || x.state != y.state || x.seconds != y.seconds ||
        x.width != y.width || x.height != y.height || x.pointer.kind != y.pointer.kind ||
        !(x.pointer.position == y.pointer.position)) {
      return false;
    }
  }
  return true;
}

// Runs a fresh world under a headless host with `script`, and a "finger" pushing a move every
// frame from beforeFrame while pressed, as a bot would; returns what the recorder heard.
InputRecording RecordRun(const std::vector<ScriptedEvent>& script, std::int64_t frames, bool withFinger) {
  World world;
  // The recorder must be in the world before the host runs, or it would miss the first frame,
  // where the frame length and screen are noted. The world owns it, so Finish is called while the
  // world is still alive.
  auto& recorder = world.CreateObject("input recorder").AddComponent<InputRecorder>();
  HeadlessHost::Options options;
  options.frames = frames;
  options.script = script;
  HeadlessHost host(options);
  if (withFinger) {
    host.beforeFrame = [](World& w) {
      // Holds for frame counts 3, 4 and 5, so the finger adds exactly three moves. Their x values,
      // such as 100.3, have no exact binary form and so also test how floats are written.
      if (w.clock().frameCount >= 3 && w.clock().frameCount < 6) {
        w.input().Push({PointerEvent::Kind::Move, {100.0f + 0.1f * static_cast<float>(w.clock().frameCount), 50.0f}});
      }
    };
  }
  host.Run(world);
  return recorder.Finish();
}

TEST(InputRecording, WhatTheRecorderHearsReplaysIntoTheSameRecording) {
  // Frames 4 and 6 carry two events each, so the order within one frame is tested as well. Values
  // such as 0.1f and 1e-7f come back unchanged only if the text keeps enough digits.
  const std::vector<ScriptedEvent> script = {
      Pointer(2, PointerEvent::Kind::Down, 540.25f, 0.1f),
      Notification(4, ScriptedEvent::Kind::Focus, false),
      Notification(4, ScriptedEvent::Kind::Pause, true),
      FrameTime(5, 0.0333333f),
      Notification(6, ScriptedEvent::Kind::Pause, false),
      Notification(6, ScriptedEvent::Kind::Back, false),
      Pointer(7, PointerEvent::Kind::Up, 1e-7f, 1919.99f),
  };
  InputRecording first = RecordRun(script, 8, true);
  first.build = "test";
  EXPECT_EQ(first.frames, 8);
  // The frame length and screen at frame 1, the scripted events, and the finger's moves.
  int pointers = 0, moves = 0;
  for (const ScriptedEvent& e : first.events) {
    // A comparison adds 0 or 1, so these lines count matches: the scripted Down and Up plus three
    // finger moves make 5 pointer events, 3 of them moves.
    pointers += e.kind == ScriptedEvent::Kind::Pointer;
    moves += e.kind == ScriptedEvent::Kind::Pointer && e.pointer.kind == PointerEvent::Kind::Move;
  }
  EXPECT_EQ(pointers, 5);
  EXPECT_EQ(moves, 3);
  // Stops the test here if there are too few events, because the next lines index the first two.
  ASSERT_GE(first.events.size(), 2u);
  EXPECT_EQ(first.events[0].kind, ScriptedEvent::Kind::FrameTime);
  EXPECT_EQ(first.events[1].kind, ScriptedEvent::Kind::Screen);

  // Through the file and back into a host, with no finger this time: the same recording.
  const InputRecording read = InputRecording::FromText(first.ToText(), "run.rec", "");
  EXPECT_TRUE(SameEvents(read.events, first.events));
  // The finger stays off because its moves are already in the events read back; with it on, they
  // would be pushed twice and the second recording would differ.
  const InputRecording second = RecordRun(read.events, read.frames, false);
  EXPECT_TRUE(SameEvents(second.events, first.events));
}

TEST(InputRecording, TheHeaderAndStateComeBack) {
  InputRecording r;
  r.build = "0.1.0 abcdef";
  // The largest 32-bit unsigned value, which would not survive a trip through a signed 32-bit
  // number.
  r.seed = 4294967295u;
  r.level = 17;
  r.frames = 1234;
  r.state = "00ff00ff00ff00ff";
  r.events = {FrameTime(1, 1.0f / 60.0f), Pointer(9, PointerEvent::Kind::Move, -3.5f, 2.0f)};
  // The last argument is the build doing the reading; it equals the recorded one here, since a
  // different build is refused, as the table of bad files below shows.
  const InputRecording back = InputRecording::FromText(r.ToText(), "a.rec", "0.1.0 abcdef");
  EXPECT_EQ(back.build, r.build);
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.level, r.level);
  EXPECT_EQ(back.frames, r.frames);
  EXPECT_EQ(back.state, r.state);
  EXPECT_TRUE(SameEvents(back.events, r.events));
}

// FNV-1a 64, to sign a hand-edited text the way a writer would.
std::string Resign(std::string text) {
  const std::size_t end = text.rfind("end ");
  text.resize(end);
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    // Goes through unsigned char because a plain char may be signed, and a byte above 127 would
    // then flip the upper bits of the hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  // Sixteen hex digits for 64 bits, plus the terminating zero.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return text + "end " + hex + "\n";
}

TEST(InputRecording, BadFilesAreRefusedNamingTheFileAndTheProblem) {
  InputRecording r;
  r.build = "0.1.0 abcdef";
  r.frames = 100;
  r.events = {Pointer(10, PointerEvent::Kind::Down, 1, 2), Pointer(20, PointerEvent::Kind::Up, 1, 2)};
  const std::string good = r.ToText();
  // Works on a copy of the good text and changes the first match only. The pattern must occur in
  // it: otherwise find returns npos and string::replace throws std::out_of_range.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* problem;
  };
  std::string flipped = good;
  // Turns frame 20 into 30, which is still in order and within the 100 frames, so nothing but the
  // checksum can give the change away.
  flipped[flipped.find("p 20") + 2] = '3';
  const Case cases[] = {
      {"not a recording", "PNG\x89 garbage\n", "not an input recording"},
      {"empty", "", "not an input recording"},
      {"cut in the events", good.substr(0, good.find("p 20")), "truncated recording: it has no end line"},
      {"cut in the end line", good.substr(0, good.size() - 5), "checksum does not match"},
      {"a byte changed", flipped, "checksum does not match"},
      {"another build", InputRecording{"0.1.0 123456", 0, 1, 100, {}, ""}.ToText(),
       "recorded by another build (0.1.0 123456); this is build 0.1.0 abcdef"},
      {"a newer format", Resign(replace("orvane-recording 1", "orvane-recording 2")), "recording format 2 is not supported"},
      {"an unknown record", Resign(replace("p 20 up", "q 20 up")), "line 7: unknown record \"q\""},
      {"a bad number", Resign(replace("p 20 up 1", "p 20 up x1")), "line 7: x \"x1\" is not a number"},
      {"events out of order", Resign(replace("p 20", "p 5")), "line 7: frame 5 is out of order"},
      {"an event past the end", Resign(replace("p 20", "p 500")), "frame 500 is out of order"},
      {"a bad pointer kind", Resign(replace("p 20 up", "p 20 left")), "unknown pointer kind \"left\""},
      {"a level below 1", Resign(replace("level 1", "level 0")), "line 4: level 0 is below 1"},
      {"no state line", Resign(replace("state -\n", "")), "the state line is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      (void)InputRecording::FromText(c.text, "runs/today.rec", "0.1.0 abcdef");
      // ADD_FAILURE records the failure without throwing, so the remaining cases still run. An
      // exception of another type is not caught here and fails the test.
      ADD_FAILURE() << "accepted";
    } catch (const RecordingError& e) {
      EXPECT_THAT(e.what(), StartsWith("runs/today.rec: "));
      EXPECT_THAT(e.what(), HasSubstr(c.problem));
    }
  }
}

TEST(InputRecording, FilesAreWrittenWholeAndAMissingOneIsNamed) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("orvane-recording-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  InputRecording r;
  r.build = "b";
  r.frames = 3;
  r.Write(dir / "run.rec");
  // No file with the .part suffix may be left beside the finished recording after a successful
  // write.
  EXPECT_FALSE(std::filesystem::exists(dir / "run.rec.part"));
  EXPECT_EQ(InputRecording::Read(dir / "run.rec", "b").frames, 3);
  try {
    (void)InputRecording::Read(dir / "missing.rec", "b");
    ADD_FAILURE() << "accepted";
  } catch (const RecordingError& e) {
    EXPECT_THAT(e.what(), HasSubstr("missing.rec: cannot be read"));
  }
  // Write does not create missing folders; it reports them with the same error type as a failed
  // read.
  EXPECT_THROW(r.Write(dir / "no-such-dir" / "run.rec"), RecordingError);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
