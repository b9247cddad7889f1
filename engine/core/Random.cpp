/*
 * Draws pseudo-random numbers from one file-local state of four words, which NextUInt advances and
 * the other draws build on. Seed replaces the whole state, so equal seeds followed by equal calls
 * give equal results. The state has no lock, so callers must not draw from several threads at
 * once.
 */
#include "engine/core/Random.h"

namespace engine::Random {
namespace {

constexpr std::uint32_t kDefaultSeed = 0x9E3779B9u;

struct State {
  std::uint32_t s[4];
  std::uint32_t seed;
};

// Advances x through the reference, so successive calls from Make give different words.
std::uint32_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

State Make(std::uint32_t seed) {
  State st{};
  st.seed = seed;
  std::uint64_t x = seed;
  for (auto& word : st.s) word = SplitMix(x);
  return st;
}

State state = Make(kDefaultSeed);

// k must lie in 1 to 31, because a shift by 32 is undefined for a 32-bit value.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

}  // namespace

void Seed(std::uint32_t seed) { state = Make(seed); }
std::uint32_t CurrentSeed() { return state.seed; }

std::uint32_t NextUInt() {
  std::uint32_t* s = state.s;
  const std::uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  // Must be taken before the exclusive-ors below change s[1].
  const std::uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

float Value() {
  // 24 random bits mapped onto [0, 1] inclusive.
  return static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1u);
}

int Range(int minInclusive, int maxExclusive) {
  // Returns without drawing, so an empty or reversed range leaves the sequence where it was.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widening before subtracting keeps the span exact even from the lowest int to the highest.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 bits onto the span without a modulo.
  const std::uint64_t pick = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
  // Range(10, 20) with a draw of 0x80000000 picks 5 and returns 15.
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(pick));
}

float Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine::Random
