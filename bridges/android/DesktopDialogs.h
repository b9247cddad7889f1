#pragma once
// Prompts and alerts on the desktop, as message boxes drawn over the game.
//
// The prompt box shows the title, the message and a line the player types into (the placeholder
// until the first key); Return or OK answers the typed text, Cancel answers "". The answer goes
// back as the phone's does: an OnPromptResponse message to the "events" object. The alert box
// has one OK button.
//
// With an answers script (the command line's --answers FILE: one answer per line, in order) or
// in a run without a window, nothing waits for a person: each prompt takes the script's next line
// (none left, or no script: ""), each alert is dismissed at once, and both are logged.

#include <deque>
#include <filesystem>
#include <optional>
#include <string>

namespace Orvane::Bridges {

class DesktopDialogs {
 public:
  /// Installs Prompt.show and Alert.show. `scripted`: answer without showing anything.
  static void Install(bool scripted);
  /// Reads the answers script; std::runtime_error naming the file when it cannot be read.
  static void LoadScript(const std::filesystem::path& file);
  /// The next scripted answer, none when the script is used up.
  static std::optional<std::string> NextScriptedAnswer();
};

}  // namespace Orvane::Bridges
