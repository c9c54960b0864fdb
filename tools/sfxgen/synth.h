#pragma once

#include <cstdint>
#include <vector>

#include "clip.h"

namespace upshot::sfxgen {

enum class Wave { Square, Saw, Triangle, Sine, Noise };

/// One sfxr-style voice: an oscillator shaped by an envelope, pitch motion and filters.
/// Times are in seconds, frequencies in Hz, slides in octaves per second, pitch offsets in semitones.
struct VoiceParams {
    Wave wave = Wave::Square;
    float volume = 1.0f;

    // Envelope: attack ramps up, sustain holds (a punch starts it louder and fades over it), decay
    // falls to silence. A decay curve above 1 falls fast and then lingers, like a struck object.
    double attack = 0.003;
    double sustain = 0.05;
    double decay = 0.1;
    double punch = 0.0;
    double decay_curve = 1.0;

    // Pitch. A slide bends the pitch exponentially; it is clamped rather than cut off so that a
    // long slide never ends in a click.
    double freq = 440.0;
    double slide = 0.0;
    double slide_accel = 0.0;
    double freq_min = 20.0;
    double freq_max = 18000.0;
    double vibrato_depth = 0.0;
    double vibrato_rate = 0.0;
    double vibrato_delay = 0.0;  // vibrato fades in over this long, as a singer's would

    // Arpeggio: the pitch steps through these offsets, one every arp_step seconds, then holds the
    // last one (or starts over with arp_loop).
    std::vector<double> arpeggio;
    double arp_step = 0.0;
    bool arp_loop = false;

    // Timbre.
    double duty = 0.5;          // square only: fraction of the period spent high
    double duty_sweep = 0.0;    // per second
    double lpf_cutoff = 0.0;    // 0 leaves the low-pass open
    double lpf_sweep = 0.0;     // octaves per second
    double lpf_resonance = 0.0; // 0 to 0.95
    double hpf_cutoff = 0.0;    // 0 leaves the high-pass off
    double tremolo_depth = 0.0; // 0 to 1
    double tremolo_rate = 0.0;
};

/// Total length of the voice in seconds (attack + sustain + decay).
double voice_length(const VoiceParams& p);

/// Renders the voice to mono samples at kSampleRate. The same parameters and seed always give the
/// same samples; the seed only matters for noise.
Clip render_voice(const VoiceParams& p, std::uint32_t seed = 1);

/// Frequency in Hz of a MIDI note number (69 is A4 at 440 Hz).
double midi_to_hz(double midi);

}  // namespace upshot::sfxgen
