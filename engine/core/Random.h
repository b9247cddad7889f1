#pragma once
// engine::Random — the process-wide seedable random generator (xoshiro128**).
//
// Results depend only on the seed and the sequence of calls, on every platform, so a run with a
// fixed seed (`--seed`) replays exactly.

#include <cstdint>

namespace engine::Random {

/// Restarts the sequence from `seed`.
void Seed(std::uint32_t seed);
/// The seed last given to Seed (or the default one).
std::uint32_t CurrentSeed();
/// 32 uniformly distributed bits.
std::uint32_t NextUInt();
/// A float in [0, 1] (both ends included).
float Value();
/// An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
/// A float in [min, max] (both ends included).
float Range(float min, float max);

}  // namespace engine::Random
