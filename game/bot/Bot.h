#pragma once
// Orvane::Application::Bot::Bot — plays the game as a person would, through the pointer only.
//
// Every frame, before the frame runs (the host's beforeFrame, where a finger's events arrive),
// it looks at the game and pushes this frame's pointer events into the world's input:
//   Menu    after a short look at the menu, it presses on the pad (which starts the level) and
//           keeps holding;
//   Game    it holds the pointer down and drags it sideways: from the player's distance along
//           the track it looks ahead (TrackPlan, Steering), picks the offset to be at, and moves
//           the pointer by the pixels that turn the player's wanted offset there (the player's
//           finger sensitivity), never faster than a finger's quick swipe; near a screen edge it
//           lifts and presses again in the middle;
//   Finish  it lets go, waits a moment, and taps the pad for the next level;
//   paused  (a popup over the level) it presses Back, which resumes.
// A press that does not lead on (something above the pad took it, such as an advert or a rating
// prompt) is let go; the bot taps the prompt's dismissing button when it finds one (named Later,
// Close, Skip, No or NotNow) and tries again a moment later.
// It never sets game state: what it changes, it changes by the pointer, so a recording of a
// bot's run replays without the bot. One decision costs a few microseconds and allocates nothing
// (the level's plan is made once, when the player is spawned).

#include <cstdint>
#include <string>

#include "engine/core/Vector2.h"
#include "game/bot/Steering.h"
#include "game/bot/TrackPlan.h"

namespace engine {
class World;
}

namespace Orvane::Application::Bot {

struct BotSettings {
  SteeringSettings steering;
  int menuWaitFrames = 30;     ///< frames of looking at the menu before the touch
  int finishWaitFrames = 60;   ///< frames of looking at the finish screen before the tap
  float maxPixelsPerFrame = 45.0f;  ///< the fastest drag, in screen pixels per frame
  float pressHeight = 0.35f;   ///< where it presses: the screen's middle, this far up
  float edgeMargin = 0.06f;    ///< re-press when the pointer comes this close to a side (screen widths)
};

class Bot {
 public:
  explicit Bot(BotSettings settings = {});
  ~Bot();
  Bot(const Bot&) = delete;
  Bot& operator=(const Bot&) = delete;

  /// This frame's pointer events, pushed into world.input().
  void Step(engine::World& world);

  /// The offset the bot steered to last (for the curious, and tests).
  float wantedOffset() const { return wanted_; }

  void OnPlayerSpawned() { planned_ = false; }

 private:
  void Press(engine::World& world, engine::Vector2 at);
  void Release(engine::World& world);
  void Drive(engine::World& world);

  BotSettings settings_;
  TrackPlan plan_;
  bool planned_ = false;
  bool pressed_ = false;
  bool repress_ = false;
  engine::Vector2 pointer_;
  std::string state_;
  int framesInState_ = 0;
  int pressFrame_ = 0;
  bool dismissing_ = false;
  float wanted_ = 0.0f;
};

}  // namespace Orvane::Application::Bot
