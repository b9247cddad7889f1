/*
 * Condenses the end state of a run into a string that can be compared with the one stored in a
 * recording. CurrentGameState copies the live values and StateDigest hashes them one by one. Field
 * order, field widths and hash steps all shape the result, so changing one makes older recordings
 * mismatch.
 */
#include "app/StateDigest.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Transform.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/flow/LevelsManager.h"

namespace app {

namespace {

class Fnv1a64 {
 public:
  // Hashes raw memory, so T must have no padding bytes; structs are therefore added member by
  // member.
  template <class T>
  void Add(const T& value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    for (const unsigned char b : bytes) {
      hash_ ^= b;
      hash_ *= 0x100000001b3ull;
    }
  }
  std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

GameState CurrentGameState() {
  GameState state;
  state.level = Orvane::Application::Managers::LevelsManager::GetCurrentLevelIndex();
  // Without a player the other fields keep their defaults, and hasPlayer tells that apart from a
  // player at those values.
  if (const auto* player = Orvane::Application::Managers::CharactersManager::player) {
    state.hasPlayer = true;
    state.playerPosition = player->transform().position();
    state.growth = player->currentGrowth;
    state.fill = player->currentFillValue;
    state.colorType = player->collectedType;
  }
  return state;
}

std::string StateDigest(const GameState& state) {
  Fnv1a64 hash;
  hash.Add(static_cast<std::uint8_t>(state.hasPlayer ? 1 : 0));
  hash.Add(state.playerPosition.x);
  hash.Add(state.playerPosition.y);
  hash.Add(state.playerPosition.z);
  hash.Add(state.growth);
  hash.Add(state.fill);
  hash.Add(state.colorType);
  hash.Add(state.level);
  // Sixteen digits and the terminator; the zero padding keeps the length fixed.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value()));
  return text;
}

}  // namespace app
