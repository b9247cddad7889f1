#pragma once
// app::StateDigest — the short fingerprint of where a run ended, printed as "state <hex>" by
// --record and --replay: equal digests mean the replay reproduced the run.

#include <cstdint>
#include <string>

#include "engine/core/Vector3.h"

namespace app {

/// What the digest covers.
struct GameState {
  bool hasPlayer = false;
  engine::Vector3 playerPosition;
  std::int32_t growth = 0;
  float fill = 0.0f;
  std::int32_t colorType = 0;
  std::int32_t level = 0;
};

/// The running game's state now.
GameState CurrentGameState();

/// 16 hex digits of FNV-1a 64 over the exact bits of every field, in order.
std::string StateDigest(const GameState& state);

}  // namespace app
