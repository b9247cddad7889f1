#pragma once
// Store, rating and social pages on the desktop, opened by the desktop's URL handler.
//
// Addresses come only from the settings' "links" section ("{id}" and "{name}" replaced by the
// percent-encoded identifiers) and must be https (mail: mailto); anything else is refused with a
// log line naming the settings key. OpenLink opens https addresses only. Runs without a window
// (headless, tests) only log what they would open: `opener` decides.

#include <functional>
#include <string>

namespace Orvane::Bridges {

class DesktopLinks {
 public:
  /// Opens an address; the default is the desktop's URL handler (engine::SdlDesktop::OpenUrl).
  static inline std::function<bool(const std::string& url)> opener;

  /// Installs Media's open functions and Internal.getStoreLink.
  static void Install();
  /// The store page of `package` from the settings' links.store; "" when not configured or not https.
  static std::string StoreLink(const std::string& package);
  /// Opens `url` when it starts with `scheme` ("https://" or "mailto:"); logs and refuses otherwise.
  /// `what` names the setting or caller in the log.
  static bool Open(const std::string& url, const std::string& scheme, const std::string& what);
};

}  // namespace Orvane::Bridges
