#pragma once
// Orvane::Application::MusicDuck — the music quietened while the game waits (the pause popup,
// opened by a lost focus too): the main theme's output mixer group glides down to the music
// settings' duckVolume share of its volume over duckTime seconds, and back up when the game runs
// again. The music keeps playing; the glide runs in real time (the audio device moves it on), so
// it goes on while game time stands still. Music switched on while ducked comes in quiet too:
// the group is ducked, whoever plays into it. Without an output group nothing happens. Main
// thread only.

namespace Orvane::Application::MusicDuck {

/// Ducks (`ducked`) or brings the volume back to what it was before; asking for the state it is
/// already in does nothing.
void Set(bool ducked);
/// Whether the music is ducked.
bool IsDucked();

}  // namespace Orvane::Application::MusicDuck
