#pragma once
// Sharing on the desktop: text goes to the clipboard; a picture (already written by the Share
// facade as "share.picture.png" in the data directory) is revealed by the desktop's file handler,
// its text copied to the clipboard. The outcome comes back as the phone's would: an OnShare
// message to the "events" object ("Succeed", or "Failed" when nothing could be done).

#include <functional>
#include <string>

namespace Orvane::Bridges {

class DesktopShare {
 public:
  /// Copies text; the default is engine::SdlDesktop::SetClipboardText.
  static inline std::function<bool(const std::string& text)> clipboard;

  /// Installs Share's three functions.
  static void Install();
};

}  // namespace Orvane::Bridges
