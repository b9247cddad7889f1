#pragma once
// Note names in scientific pitch notation: "A4" is 440 Hz, "C4" middle C, "F#3", "Bb2".

#include <string_view>

namespace soundgen {

/// The frequency in Hz of a note name (octaves 0..8), 0 when the text is no note.
double NoteFrequency(std::string_view name);

}  // namespace soundgen
