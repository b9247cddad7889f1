#pragma once
// What a distance or time query does with a value beyond either end of a path.

namespace engine {

enum class EndOfPathInstruction {
  /// Wrap round: a distance past the end continues from the start (and below 0 from the end).
  Loop,
  /// Bounce: past the end the path is walked backwards, then forwards again.
  Reverse,
  /// Clamp: past the end stays at the end, below 0 stays at the start.
  Stop,
};

}  // namespace engine
