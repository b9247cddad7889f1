/*
 * Sends vibration requests to a rumble device or, failing that, shows a fading white flash on the
 * overlay canvas. Each request first passes a rate limit whose timestamp is shared by all styles,
 * then goes to the device hook if one is set.
 */
#include "bridges/android/DesktopVibration.h"

#include "bridges/overlay/OverlayCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/host/sdl/SdlDesktop.h"
#include "engine/ui/Image.h"
#include "framework/resources/Times.h"

namespace Orvane::Bridges {
namespace {

std::int64_t lastSentMilliseconds = 0;

struct Feel {
  float strength;
  int milliseconds;
};

// The values after the switch serve a style outside the three named ones, which an enum can still
// hold through a cast.
Feel FeelOf(Vibration::Style style) {
  switch (style) {
    case Vibration::Style::Light: return {0.3f, 30};
    case Vibration::Style::Medium: return {0.6f, 50};
    case Vibration::Style::Heavy: return {1.0f, 80};
  }
  return {0.5f, 40};
}

// A white flash over the screen that fades out and removes itself.
class Pulse : public engine::Component {
 public:
  float length = 0.1f;
  float peak = 0.2f;

 protected:
  void Update() override {
    // Unscaled time lets the flash fade and remove itself even while the game's time scale is
    // zero.
    elapsed_ += world().clock().unscaledDeltaTime;
    if (elapsed_ >= length) {
      gameObject().SetActive(false);
      world().Destroy(gameObject());
      return;
    }
    // The fade is linear: with a peak of 0.25, the alpha is 0.125 halfway through the length.
    if (auto* image = gameObject().GetComponent<engine::Image>())
      image->SetColor(engine::Color(1, 1, 1, peak * (1.0f - elapsed_ / length)));
  }

 private:
  float elapsed_ = 0.0f;
};

void RumbleOrPulse(Vibration::Style style) {
  const Feel feel = FeelOf(style);
  if (engine::SdlDesktop::Rumble(feel.strength, feel.milliseconds)) return;
  engine::World* world = engine::World::TryActive();
  if (world == nullptr) return;
  engine::GameObject& flash =
      OverlayCanvas::Panel(OverlayCanvas::Root(*world), "VibrationPulse", {}, engine::Color(1, 1, 1, 0.25f * feel.strength));
  flash.GetComponent<engine::Image>()->SetRaycastTarget(false);  // never in the way of a touch
  auto& pulse = flash.AddComponent<Pulse>();
  // The flash lasts three times as long as the rumble would. Light gives 30 ms * 3 = 0.09 s at a
  // peak of 0.075, Heavy 80 ms * 3 = 0.24 s at 0.25.
  pulse.length = static_cast<float>(feel.milliseconds) / 1000.0f * 3.0f;
  pulse.peak = 0.25f * feel.strength;
}

bool AlwaysAvailable() { return true; }
void VibrateThroughBridge(Vibration::Style style) { DesktopVibration::Vibrate(style); }

}  // namespace

void DesktopVibration::Vibrate(Vibration::Style style) { Vibrate(style, Times::NowMilliseconds()); }

void DesktopVibration::Vibrate(Vibration::Style style, std::int64_t now) {
  // A dropped request does not move the timestamp. With an interval of 20 ms and requests at 1000,
  // 1015 and 1021, the second is dropped and the third passes, as it is measured from 1000.
  if (now - lastSentMilliseconds < Vibration::minimumIntervalMilliseconds) return;
  lastSentMilliseconds = now;
  if (device) {
    device(style);
  } else {
    RumbleOrPulse(style);
  }
}

void DesktopVibration::Install() {
  Vibration::vibrate = &VibrateThroughBridge;
  Vibration::isAvailable = &AlwaysAvailable;
}

}  // namespace Orvane::Bridges
