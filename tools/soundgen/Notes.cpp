/*
 * Converts a note name to its equal-tempered frequency, and returns 0 for other text so that
 * callers can use it as a validity test.
 */
#include "tools/soundgen/Notes.h"

#include <cmath>

namespace soundgen {

double NoteFrequency(std::string_view name) {
  if (name.size() < 2 || name.size() > 3) return 0.0;
  static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  const char letter = name[0];
  if (letter < 'A' || letter > 'G') return 0.0;
  int semitone = kSemitones[letter - 'A'];
  std::size_t at = 1;
  if (name.size() == 3) {
    if (name[1] == '#') {
      ++semitone;
    } else if (name[1] == 'b') {
      --semitone;
    } else {
      return 0.0;
    }
    at = 2;
  }
  const char octave = name[at];
  if (octave < '0' || octave > '8') return 0.0;
  // "Bb2" gives 3 * 12 + 10 = 46, about 116.5 Hz; "Cb4" gives 59, the same as B3.
  const int midi = (octave - '0' + 1) * 12 + semitone;  // C4 = 60
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace soundgen
