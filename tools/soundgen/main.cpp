// soundgen — synthesises the game's sounds from their description.
//
//   soundgen <description.yaml> <output folder>
//
// Writes <output folder>/<path>.wav for every sound described (mono, 16-bit). Any problem in
// the description is reported as "file:line:column: problem" with exit status 1, and no file
// of a run that failed is half written.

#include <exception>
#include <filesystem>
#include <iostream>

#include "tools/soundgen/SoundDescription.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: soundgen <description.yaml> <output folder>\n";
    return 2;
  }
  try {
    const soundgen::Description description = soundgen::LoadDescription(argv[1]);
    const std::filesystem::path folder = argv[2];
    for (const soundgen::Sound& sound : description.sounds)
      soundgen::WriteWav(folder / (sound.path + ".wav"), description.rate, soundgen::Render(sound, description.rate));
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "soundgen: " << e.what() << "\n";
    return 1;
  }
}
