#pragma once
// Orvane::Native — the interface of the native device plugin.
//
// The system reaches the plugin only through static methods of its classes, named below as data,
// and one call facility that a platform implementation serves (NativePlugin::Install). Answers
// that arrive later come back as text messages to the "events" scene object: the platform posts
// them from any thread with PostMessage, and the frame loop delivers them on the main thread
// once per frame (DeliverMessages). Without an installed implementation (desktop today) every
// call reports that nothing happened.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Orvane::Native {

// Classes and their static methods.
namespace Music {
inline constexpr std::string_view className = "com.orvane.music.Music";
inline constexpr std::string_view isAvailable = "isAvailable";  ///< () -> bool: music may play
}  // namespace Music
namespace Vibration {
inline constexpr std::string_view className = "com.orvane.vibration.Vibration";
inline constexpr std::string_view isAvailable = "isAvailable";  ///< () -> bool
inline constexpr std::string_view vibrate = "vibrate";          ///< (int style: 0 light, 1 medium, 2 heavy)
}  // namespace Vibration
namespace Internal {
inline constexpr std::string_view className = "com.orvane.internal.Internal";
inline constexpr std::string_view getBuildNumber = "getBuildNumber";  ///< () -> int
}  // namespace Internal
namespace Media {
inline constexpr std::string_view className = "com.orvane.media.Media";
inline constexpr std::string_view openReview = "openReview";            ///< (package name)
inline constexpr std::string_view openStore = "openStore";              ///< (package name)
inline constexpr std::string_view openApplication = "openApplication";  ///< (package name)
inline constexpr std::string_view openTwitter = "openTwitter";          ///< (account id, account name)
inline constexpr std::string_view openFacebook = "openFacebook";        ///< (id)
inline constexpr std::string_view openInstagram = "openInstagram";      ///< (id)
inline constexpr std::string_view openYoutube = "openYoutube";          ///< (id or path)
inline constexpr std::string_view openLink = "openLink";                ///< (address)
}  // namespace Media
namespace Share {
inline constexpr std::string_view className = "com.orvane.share.Share";
inline constexpr std::string_view shareText = "shareText";                        ///< (text); OnShare later
inline constexpr std::string_view sharePicture = "sharePicture";                  ///< ("share.picture.png")
inline constexpr std::string_view sharePictureWithText = "sharePictureWithText";  ///< (text, absolute path)
}  // namespace Share
namespace Prompt {
inline constexpr std::string_view className = "com.orvane.prompt.Prompt";
inline constexpr std::string_view show = "Show";  ///< (title, message, placeholder); OnPromptResponse later
}  // namespace Prompt
namespace Alert {
inline constexpr std::string_view className = "com.orvane.alert.Alert";
inline constexpr std::string_view show = "Show";  ///< (title, message)
}  // namespace Alert

/// An argument or a result of a native call.
using Value = std::variant<std::monostate, bool, std::int32_t, std::string>;

/// What a native call did.
struct Result {
  bool called = false;  ///< false: no implementation is installed, or it does not know the method
  Value value;          ///< the method's result, monostate for methods without one

  bool AsBool(bool fallback) const;
  std::int32_t AsInt(std::int32_t fallback) const;
};

/// The platform's call facility: calls one static method of one class.
using CallFunction = Result (*)(std::string_view className, std::string_view method, std::span<const Value> arguments);
/// Where DeliverMessages hands each message (the "events" object's receiver); returns false when
/// the method is unknown.
using MessageReceiver = bool (*)(std::string_view method, const std::string& argument);

class NativePlugin {
 public:
  /// Installs the platform implementation (nullptr uninstalls).
  static void Install(CallFunction call);
  static bool IsInstalled();
  /// Calls a static method; {called = false} when nothing is installed.
  static Result Call(std::string_view className, std::string_view method, std::span<const Value> arguments = {});

  /// Platform side, any thread: queues a message for a method of the "events" object.
  static void PostMessage(std::string method, std::string argument);
  /// Main thread, once per frame: delivers every queued message, in the order posted, to the
  /// receiver. A message for an unknown method is logged and dropped.
  static void DeliverMessages();
  /// Sets the receiver (the "events" component installs itself).
  static void SetReceiver(MessageReceiver receiver);
};

}  // namespace Orvane::Native
