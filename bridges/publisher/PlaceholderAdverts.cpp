#include "bridges/publisher/PlaceholderAdverts.h"

#include <cmath>

#include "bridges/overlay/OverlayCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Orvane::Bridges {
namespace {

constexpr const char* bannerName = "PlaceholderBanner";
constexpr const char* fullScreenName = "PlaceholderAdvert";

// Returns the first active child of the overlay root with this name, or null. The active test
// leaves out panels that are closed but still waiting to be destroyed.
engine::GameObject* FindChild(engine::World& world, const char* name) {
  engine::GameObject& root = OverlayCanvas::Root(world);
  for (int i = 0; i < root.transform().childCount(); ++i) {
    engine::GameObject& child = root.transform().GetChild(i).gameObject();
    if (child.name() == name && child.activeSelf()) return &child;
  }
  return nullptr;
}

const char* Title(PlaceholderAdverts::Kind kind) {
  switch (kind) {
    case PlaceholderAdverts::Kind::Interstitial: return "Advertisement";
    case PlaceholderAdverts::Kind::Rewarded: return "Rewarded advert";
    case PlaceholderAdverts::Kind::Promotion: return "More games";
  }
  // Reached only by a value outside the enum.
  return "";
}

// The countdown and the close of one full-screen placeholder.
class FullScreenPlaceholder : public engine::Component {
 public:
  PlaceholderAdverts::Kind kind = PlaceholderAdverts::Kind::Interstitial;
  // May be empty; Close tests it before calling.
  PlaceholderAdverts::Closed closed;
  // The label sits under the same card as this component, so the pointer is good for as long as
  // the card lives.
  engine::GameObject* countdown = nullptr;
  float remaining = 0.0f;

  // Both the countdown and the button can end up here; the first call wins and decides the result,
  // and later ones return at once.
  void Close(bool finished) {
    if (closing_) return;
    closing_ = true;
    // Hidden at once so the game sees it gone; destroyed at the end of the frame.
    gameObject().SetActive(false);
    world().Destroy(gameObject());
    engine::Log::Info(std::string("Desktop adverts: ") + Title(kind) + (finished ? " ran to the end" : " closed early"));
    if (closed) {
      // Moved to a local and cleared before the call, so the callback is held by nothing but this
      // frame of the stack. The card is already inactive by now, so the callback may show another
      // full-screen advert straight away.
      const PlaceholderAdverts::Closed callback = std::move(closed);
      closed = nullptr;
      callback(finished);
    }
  }

 protected:
  void Update() override {
    // Unscaled time keeps the countdown running when the game's time scale is zero.
    remaining -= world().clock().unscaledDeltaTime;
    if (remaining <= 0.0f) {
      Close(true);
      return;
    }
    // Rounded up: 4.2 s left reads 5 and 0.3 s reads 1. Zero is never shown, since the card has
    // closed by then.
    const int seconds = static_cast<int>(std::ceil(remaining));
    // The text is set only when the whole second changes, not on each frame.
    if (seconds != shownSeconds_ && countdown != nullptr) {
      shownSeconds_ = seconds;
      OverlayCanvas::SetLabel(*countdown, "Placeholder - closes in " + std::to_string(seconds) + " s");
    }
  }

 private:
  bool closing_ = false;
  // No countdown value equals -1, so the first Update that does not close the card sets the text.
  int shownSeconds_ = -1;
};

}  // namespace

void PlaceholderAdverts::ShowBanner(engine::World& world) {
  if (FindChild(world, bannerName) != nullptr) return;
  engine::GameObject& root = OverlayCanvas::Root(world);
  // Stretched across the bottom edge, 160 high with its centre 80 up, so it covers heights 0 to
  // 160.
  engine::GameObject& banner =
      OverlayCanvas::Panel(root, bannerName, {{0, 0}, {1, 0}, {0, 160}, {0, 80}}, engine::Color(0.12f, 0.12f, 0.16f, 0.92f));
  // The text area is 200 narrower than the banner and moved 60 left: it starts 40 from the left
  // edge and ends 160 from the right. The close button begins 135 from the right, so the two do
  // not overlap.
  OverlayCanvas::Label(banner, "Text", {{0, 0}, {1, 1}, {-200, 0}, {-60, 0}}, "Advertisement - placeholder banner", 44,
                       engine::Color(0.85f, 0.85f, 0.9f, 1));
  OverlayCanvas::Button(banner, "Close", {{1, 0.5f}, {1, 0.5f}, {110, 110}, {-80, 0}}, "X",
                        engine::Color(0.45f, 0.2f, 0.2f, 1), [&world] { HideBanner(world); });
  engine::Log::Info("Desktop adverts: banner shown");
}

void PlaceholderAdverts::HideBanner(engine::World& world) {
  engine::GameObject* banner = FindChild(world, bannerName);
  if (banner == nullptr) return;
  banner->SetActive(false);
  world.Destroy(*banner);
  engine::Log::Info("Desktop adverts: banner hidden");
}

bool PlaceholderAdverts::IsBannerShown(engine::World& world) { return FindChild(world, bannerName) != nullptr; }

bool PlaceholderAdverts::ShowFullScreen(engine::World& world, Kind kind, const std::string& tag, Closed closed) {
  // On refusal the callback is dropped without being called; the caller must act on the false
  // result.
  if (FindChild(world, fullScreenName) != nullptr) return false;
  engine::GameObject& root = OverlayCanvas::Root(world);
  engine::GameObject& card = OverlayCanvas::Panel(root, fullScreenName, {}, engine::Color(0.05f, 0.06f, 0.1f, 0.96f));
  const engine::Color accent = kind == Kind::Rewarded ? engine::Color(0.95f, 0.75f, 0.2f, 1)
                                                      : engine::Color(0.35f, 0.75f, 1.0f, 1);
  OverlayCanvas::Panel(card, "Frame", {{0.5f, 0.5f}, {0.5f, 0.5f}, {880, 880}, {0, 120}}, engine::Color(0.16f, 0.18f, 0.26f, 1));
  OverlayCanvas::Label(card, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 160}, {0, 400}}, Title(kind), 96, accent);
  OverlayCanvas::Label(card, "Tag", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 100}, {0, 120}},
                       tag.empty() ? std::string("(no placement)") : "placement: " + tag, 44,
                       engine::Color(0.8f, 0.8f, 0.85f, 1));
  const std::string note = kind == Kind::Rewarded ? "Watch to the end for the reward" : "This is where the publisher's advert plays";
  OverlayCanvas::Label(card, "Note", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 100}, {0, 0}}, note, 40,
                       engine::Color(0.7f, 0.7f, 0.75f, 1));
  engine::GameObject& countdown =
      OverlayCanvas::Label(card, "Countdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 100}, {0, -200}}, "", 48,
                           engine::Color(1, 1, 1, 1));
  // The button below holds a reference to this component. Both belong to the card and are
  // destroyed with it.
  auto& placeholder = card.AddComponent<FullScreenPlaceholder>();
  placeholder.kind = kind;
  placeholder.closed = std::move(closed);
  placeholder.countdown = &countdown;
  // Copied when the card is shown, so a later change of displaySeconds affects the next card only.
  // Zero or less closes the card at its first Update.
  placeholder.remaining = displaySeconds;
  OverlayCanvas::Button(card, "Close", {{0.5f, 0.5f}, {0.5f, 0.5f}, {420, 130}, {0, -520}},
                        kind == Kind::Rewarded ? "Skip" : "Close", engine::Color(0.3f, 0.32f, 0.4f, 1),
                        [&placeholder] { placeholder.Close(false); });
  // Fills the label before the first Update runs; 5.0 seconds gives "closes in 5 s".
  OverlayCanvas::SetLabel(countdown, "Placeholder - closes in " + std::to_string(static_cast<int>(std::ceil(displaySeconds))) + " s");
  engine::Log::Info(std::string("Desktop adverts: ") + Title(kind) + " shown" + (tag.empty() ? "" : " for " + tag));
  return true;
}

bool PlaceholderAdverts::IsFullScreenShown(engine::World& world) { return FindChild(world, fullScreenName) != nullptr; }

void PlaceholderAdverts::CloseFullScreen(engine::World& world) {
  engine::GameObject* card = FindChild(world, fullScreenName);
  if (card == nullptr) return;
  // Reports false to the callback, so a rewarded advert closed this way earns nothing.
  if (auto* placeholder = card->GetComponent<FullScreenPlaceholder>()) placeholder->Close(false);
}

}  // namespace Orvane::Bridges
