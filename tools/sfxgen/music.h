#pragma once

#include <vector>

#include "clip.h"
#include "synth.h"

namespace upshot::sfxgen {

/// How a melodic track sounds. The voice's pitch and sustain are filled in per note.
struct Instrument {
    VoiceParams voice;
    double gate = 0.9;  // fraction of the written length a note is held before its release
    float gain = 1.0f;
    float pan = 0.0f;   // -1 left to 1 right
    float echo = 0.0f;  // share sent to the song's echo
};

/// A note on the song's beat grid (a beat is a quarter note).
struct Note {
    double beat = 0.0;
    double beats = 1.0;
    int midi = 60;
    float velocity = 1.0f;
};

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
};

/// A drum hit on the beat grid; the velocity scales the track's sound.
struct Hit {
    double beat = 0.0;
    float velocity = 1.0f;
};

struct DrumTrack {
    Clip sound;
    float gain = 1.0f;
    float pan = 0.0f;
    float echo = 0.0f;
    std::vector<Hit> hits;
};

/// A looping piece in 4/4 with a stereo ping-pong echo on its sends.
struct Song {
    double bpm = 120.0;
    int bars = 16;
    std::vector<Track> tracks;
    std::vector<DrumTrack> drums;
    double echo_beats = 0.75;
    float echo_feedback = 0.3f;
    float echo_level = 0.5f;
};

/// Length of one loop of the song in samples per channel.
std::size_t loop_frames(const Song& song);

/// Renders exactly one loop as interleaved stereo with its largest sample at `peak`. Note tails and
/// echoes that run past the end are wrapped onto the start, so the last frame flows into the first.
std::vector<float> render_loop(const Song& song, float peak);

}  // namespace upshot::sfxgen
