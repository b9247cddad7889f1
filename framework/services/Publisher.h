#pragma once
// Orvane::Publisher — the facade of the publisher's SDK for what the game asks of it: the
// aggressive promotion (the publisher's rate-the-app popup), the publisher's account
// identifiers (from the bridge) and the maker's own accounts and SDK keys (from the settings'
// "publisher" section). The publisher bridge installs the functions at load; without it every
// operation quietly does what it can without the SDK.

#include <optional>
#include <string>

#include "framework/kernel/Multicast.h"

namespace Orvane {

class Publisher {
 public:
  using IdentifierFunction = Multicast<std::string()>;

  /// Installed by the publisher bridge: turns the SDK's aggressive promotion (rating prompt) on.
  static inline Multicast<void()> enableAggressivePromotion;
  static inline IdentifierFunction getPublisherTwitterId;
  static inline IdentifierFunction getPublisherTwitterName;
  static inline IdentifierFunction getPublisherFacebookId;
  static inline IdentifierFunction getPublisherInstagramId;
  static inline IdentifierFunction getPublisherYoutubeId;
  static inline IdentifierFunction getPublisherTenjinId;
  static inline IdentifierFunction getPublisherHeyzapId;
  static inline IdentifierFunction getPublisherApplovinId;

  /// Calls the installed enableAggressivePromotion, if any, then raises
  /// PublisherAggressivePromotionEnabled (always).
  static void EnableAggressivePromotion();

  /// The publisher's accounts: the installed function's result, none without one.
  static std::optional<std::string> GetPublisherTwitterId() { return Call(getPublisherTwitterId); }
  static std::optional<std::string> GetPublisherTwitterName() { return Call(getPublisherTwitterName); }
  static std::optional<std::string> GetPublisherFacebookId() { return Call(getPublisherFacebookId); }
  static std::optional<std::string> GetPublisherInstagramId() { return Call(getPublisherInstagramId); }
  static std::optional<std::string> GetPublisherYoutubeId() { return Call(getPublisherYoutubeId); }
  static std::optional<std::string> GetPublisherTenjinId() { return Call(getPublisherTenjinId); }
  static std::optional<std::string> GetPublisherHeyzapId() { return Call(getPublisherHeyzapId); }
  static std::optional<std::string> GetPublisherApplovinId() { return Call(getPublisherApplovinId); }

  /// The maker's accounts and keys, as configured in the settings' "publisher" section.
  static const std::string& GetTwitterId();
  static const std::string& GetTwitterName();
  static const std::string& GetFacebookId();
  static const std::string& GetInstagramId();
  /// "channel/" followed by the channel id.
  static const std::string& GetYoutubeId();
  static const std::string& GetTenjinId();
  static const std::string& GetApplovinId();
  /// Not supported: Exceptions::NotImplemented.
  [[noreturn]] static const std::string& GetHeyzapId();

 private:
  static std::optional<std::string> Call(const IdentifierFunction& function) {
    if (!function) return std::nullopt;
    return function();
  }
};

}  // namespace Orvane
