#pragma once
// Placeholder adverts on the desktop: what the publisher's SDK would show, drawn by the game
// itself over everything else on the overlay canvas.
//
//   banner        a strip along the bottom edge with a close button; stays until hidden or closed
//   interstitial  a full-screen card with a countdown and a close button; closes itself after
//                 its display time
//   rewarded      the same; the reward is earned only when it runs to the end (closing early
//                 forfeits it)
//   promotion     the publisher's cross-promotion card, closed like an interstitial
//
// One full-screen placeholder at a time. Display time is real time, so headless runs and the bot
// are never stuck behind one. Main thread only.

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace Orvane::Bridges {

class PlaceholderAdverts {
 public:
  enum class Kind { Interstitial, Rewarded, Promotion };
  /// Called once when a full-screen placeholder closes: whether it ran to the end.
  using Closed = std::function<void(bool finished)>;

  /// Seconds a full-screen placeholder stays before closing itself.
  static inline float displaySeconds = 5.0f;

  static void ShowBanner(engine::World& world);
  static void HideBanner(engine::World& world);
  static bool IsBannerShown(engine::World& world);

  /// Shows a full-screen placeholder; false (and nothing shown) when one is already up.
  static bool ShowFullScreen(engine::World& world, Kind kind, const std::string& tag, Closed closed);
  static bool IsFullScreenShown(engine::World& world);
  /// Closes the full-screen placeholder as its close button does (not finished).
  static void CloseFullScreen(engine::World& world);
};

}  // namespace Orvane::Bridges
