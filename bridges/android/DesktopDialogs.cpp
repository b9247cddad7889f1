/*
 * Answers the framework's prompts and alerts, either from a queue of scripted lines or through
 * boxes built on the overlay canvas. A prompt starts waiting for its response, then the answer is
 * posted as a message: at once in a scripted run, or later from the box's editor when Return or a
 * button submits it. Alerts post nothing back. The script queue and the scripted flag are shared
 * by the whole process.
 */
#include "bridges/android/DesktopDialogs.h"

#include <fstream>
#include <stdexcept>

#include "bridges/overlay/OverlayCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/kernel/NativePlugin.h"
#include "framework/services/Prompt.h"

namespace Orvane::Bridges {
namespace {

std::deque<std::string> script;
// Set by Install; while true, no box is built even if a world is active.
bool scriptedRun = false;

void Respond(const std::string& text) { Native::NativePlugin::PostMessage("OnPromptResponse", text); }

// Takes the outermost object, the shade, so that the box, its buttons and its editor go with it.
void CloseBox(engine::GameObject& box) {
  box.SetActive(false);
  box.world().Destroy(box);
}

// The typed line of a prompt box: keys typed this frame edit it.
class PromptLine : public engine::Component {
 public:
  engine::GameObject* label = nullptr;
  std::string placeholder;
  std::string typed;
  bool edited = false;
  engine::GameObject* box = nullptr;

  // Return, OK and Cancel all end here, and two of them can arrive for one box; the flag lets the
  // first one post and drops the rest. After CloseBox nothing but text is used, and the callers
  // pass a temporary, so it does not depend on the closed component.
  void Submit(const std::string& text) {
    if (answered_) return;
    answered_ = true;
    engine::Log::Info("Prompt: answered");
    CloseBox(*box);
    Respond(text);
  }

 protected:
  void Update() override {
    const std::string& keys = world().input().typedText();
    if (keys.empty()) return;
    for (const char c : keys) {
      // Return ends the line at once: keys typed after it in the same frame are dropped, and the
      // label of the closing box is not updated.
      if (c == '\n') {
        Submit(Answer());
        return;
      }
      // A backspace counts as an edit too. With the placeholder "Ann", Return alone answers "Ann",
      // but backspace then Return answers "".
      edited = true;
      if (c == '\b') {
        // Drop one UTF-8 character.
        while (!typed.empty() && (static_cast<unsigned char>(typed.back()) & 0xC0) == 0x80) typed.pop_back();
        // The loop above removed the continuation bytes (10xxxxxx); this removes the lead byte.
        // For "é", stored as C3 A9, A9 goes first and then C3.
        if (!typed.empty()) typed.pop_back();
      } else if (typed.size() < 200) {
        // The limit of 200 counts bytes, not characters.
        typed.push_back(c);
      }
    }
    // The underscore is a cursor for display and never enters the answer.
    OverlayCanvas::SetLabel(*label, typed + "_");
  }

 public:
  std::string Answer() const { return edited ? typed : placeholder; }

 private:
  bool answered_ = false;
};

// Returns the shade, not the box inside it. Callers fetch the box as child 0, so it must stay the
// first object created under the shade.
engine::GameObject& Box(engine::World& world, const char* name, const std::string& title, const std::string& message,
                        float height) {
  engine::GameObject& root = OverlayCanvas::Root(world);
  engine::GameObject& shade = OverlayCanvas::Panel(root, name, {}, engine::Color(0, 0, 0, 0.6f));
  engine::GameObject& box = OverlayCanvas::Panel(shade, "Box", {{0.5f, 0.5f}, {0.5f, 0.5f}, {940, height}, {0, 0}},
                                                 engine::Color(0.96f, 0.96f, 0.98f, 1));
  const engine::Color ink(0.12f, 0.13f, 0.18f, 1);
  OverlayCanvas::Label(box, "Title", {{0.5f, 1}, {0.5f, 1}, {880, 120}, {0, -90}}, title, 64, ink);
  OverlayCanvas::Label(box, "Message", {{0.5f, 1}, {0.5f, 1}, {880, 100}, {0, -200}}, message, 40, ink);
  return shade;
}

engine::Task<std::string> ShowPrompt(const std::string& title, const std::string& message,
                                     const std::string& placeholder) {
  // The wait must begin before anything is posted, because the scripted path below responds before
  // this function returns.
  engine::Task<std::string> answer = Prompt::WaitForResponse();
  engine::World* world = engine::World::TryActive();
  if (scriptedRun || world == nullptr) {
    // Without an active world this path is taken even in an unscripted run, since there is nowhere
    // to draw. With a script of two lines, the third prompt gets "" and the log says that no
    // answer was left.
    const std::optional<std::string> line = DesktopDialogs::NextScriptedAnswer();
    engine::Log::Info("Prompt \"" + title + "\": " + message + " -> scripted answer \"" + line.value_or("") + "\"" +
                      (line ? "" : " (no answer left in the script)"));
    Respond(line.value_or(""));
    return answer;
  }
  engine::GameObject& shade = Box(*world, "PromptBox", title, message, 760);
  engine::GameObject& box = shade.transform().GetChild(0).gameObject();
  OverlayCanvas::Panel(box, "Field", {{0.5f, 0.5f}, {0.5f, 0.5f}, {820, 120}, {0, 20}}, engine::Color(0.85f, 0.86f, 0.9f, 1));
  engine::GameObject& line = OverlayCanvas::Label(box, "Typed", {{0.5f, 0.5f}, {0.5f, 0.5f}, {800, 120}, {0, 20}},
                                                  placeholder, 48, engine::Color(0.35f, 0.36f, 0.42f, 1));
  // The editor sits on the shade, above the buttons whose actions refer to it, so closing the
  // shade removes them together.
  auto& editor = shade.AddComponent<PromptLine>();
  editor.label = &line;
  editor.placeholder = placeholder;
  editor.box = &shade;
  OverlayCanvas::Button(box, "OK", {{0.5f, 0}, {0.5f, 0}, {400, 120}, {-220, 110}}, "OK",
                        engine::Color(0.2f, 0.55f, 0.95f, 1), [&editor] { editor.Submit(editor.Answer()); });
  OverlayCanvas::Button(box, "Cancel", {{0.5f, 0}, {0.5f, 0}, {400, 120}, {220, 110}}, "Cancel",
                        engine::Color(0.55f, 0.57f, 0.65f, 1), [&editor] { editor.Submit(""); });
  engine::Log::Info("Prompt \"" + title + "\": asking");
  return answer;
}

void ShowAlert(const std::string& title, const std::string& message) {
  engine::World* world = engine::World::TryActive();
  // Logged before the early return, so a scripted run still leaves a record of each alert.
  engine::Log::Info("Alert \"" + title + "\": " + message);
  if (scriptedRun || world == nullptr) return;
  engine::GameObject& shade = Box(*world, "AlertBox", title, message, 520);
  engine::GameObject& box = shade.transform().GetChild(0).gameObject();
  OverlayCanvas::Button(box, "OK", {{0.5f, 0}, {0.5f, 0}, {500, 120}, {0, 110}}, "OK",
                        engine::Color(0.2f, 0.55f, 0.95f, 1), [&shade] { CloseBox(shade); });
}

}  // namespace

void DesktopDialogs::Install(bool scripted) {
  scriptedRun = scripted;
  Prompt::show += &ShowPrompt;
  Alert::show += &ShowAlert;
}

// Replaces any earlier script, but not when the file cannot be opened, as the throw comes before
// the clear. The file is read in binary, so the carriage return of a CRLF line is removed by hand.
// An empty line is kept as an empty answer.
void DesktopDialogs::LoadScript(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("The answers script " + file.string() + " cannot be read");
  script.clear();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    script.push_back(line);
  }
  engine::Log::Info("Prompts are answered from " + file.string() + " (" + std::to_string(script.size()) + " answers)");
}

// An empty optional means the script is used up, which differs from a line that is itself empty;
// ShowPrompt logs the two differently.
std::optional<std::string> DesktopDialogs::NextScriptedAnswer() {
  if (script.empty()) return std::nullopt;
  std::string line = std::move(script.front());
  script.pop_front();
  return line;
}

}  // namespace Orvane::Bridges
