/*
 * Keeps one static settings object that Reset() overwrites in place, so references from Current()
 * stay valid.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
  static RenderSettings settings;
  return settings;
}

void RenderSettings::Reset() { Current() = RenderSettings(); }

}  // namespace engine
