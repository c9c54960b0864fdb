#pragma once

#include <string_view>
#include <vector>

#include "music.h"

namespace upshot::sfxgen {

/// MIDI number of a note name such as "C4" (60), "F#5" or "Bb3".
/// Throws std::invalid_argument naming the text when it is not a note.
int parse_note(std::string_view name);

/// Appends a melody written one space-separated token per step: a note name, "." for a rest or "-"
/// to hold the note before it one more step. Steps are `step_beats` long from `start_beat`.
/// Returns the number of steps written. Throws std::invalid_argument on an unknown token or a hold
/// with nothing to hold.
int add_melody(std::vector<Note>& notes, std::string_view text, double start_beat, double step_beats,
                int transpose = 0, float velocity = 1.0f);

/// Appends drum hits written one character per step: 'x' a full hit, 'o' a soft one, '.' nothing
/// (spaces are ignored so bars can be grouped). Returns the number of steps written.
/// Throws std::invalid_argument on any other character.
int add_hits(std::vector<Hit>& hits, std::string_view text, double start_beat, double step_beats);

}  // namespace upshot::sfxgen
