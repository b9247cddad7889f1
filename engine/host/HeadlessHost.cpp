/*
 * Plays a sorted script into a world while running its frames. Before each frame, Run delivers the
 * events that are due, then calls beforeFrame, RunFrame and afterFrame. It stops at the frame
 * budget, at a scripted Quit or when the world asks to quit, and then notifies quit.
 */
#include "engine/host/HeadlessHost.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

HeadlessHost::HeadlessHost(Options options) : options_(std::move(options)) {
  // The sort is stable so that events of one frame, such as a press and its release, keep their
  // script order.
  std::stable_sort(options_.script.begin(), options_.script.end(),
                   [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
}

std::int64_t HeadlessHost::Run(World& world) {
  world.input().SetScreen(options_.screenWidth, options_.screenHeight, 160.0f);
  std::size_t next = 0;
  std::int64_t ran = 0;
  float frameSeconds = options_.frameSeconds;
  bool quit = false;
  while (!quit && (options_.frames == 0 || ran < options_.frames)) {
    const std::int64_t frame = world.clock().frameCount + 1;
    // Overdue events are delivered too: if the world has already run 10 frames, the first turn
    // hands over everything up to frame 11.
    for (; next < options_.script.size() && options_.script[next].frame <= frame; ++next) {
      const ScriptedEvent& e = options_.script[next];
      switch (e.kind) {
        case ScriptedEvent::Kind::Pointer: world.input().Push(e.pointer); break;
        case ScriptedEvent::Kind::Focus: world.NotifyFocus(e.state); break;
        case ScriptedEvent::Kind::Pause: world.NotifyPause(e.state); break;
        case ScriptedEvent::Kind::Quit: quit = true; break;
        case ScriptedEvent::Kind::FrameTime: frameSeconds = e.seconds; break;
        case ScriptedEvent::Kind::Back: world.input().PushBack(); break;
        case ScriptedEvent::Kind::Screen:
          if (e.width != world.input().screenWidth() || e.height != world.input().screenHeight()) {
            world.input().SetScreen(e.width, e.height, world.input().dpi());
          }
          break;
      }
    }
    if (quit) break;
    if (beforeFrame) beforeFrame(world);
    world.RunFrame(frameSeconds);
    ++ran;
    if (afterFrame) afterFrame(world);
    quit = world.quitRequested();
  }
  world.NotifyQuit();
  return ran;
}

}  // namespace engine
