/*
 * Builds short sound effects in code: a recipe layers rendered voices into one clip, a table pairs
 * recipes with names, and a finishing pass trims and levels the result. A caller walks
 * sound_effects() and hands an entry to finish_effect(), which runs the recipe at that moment, so
 * nothing is rendered before it is asked for. Recipes share no mutable state and can run in any
 * order. Within a recipe, mix_into adds a layer at a start time in seconds and has to lengthen the
 * target, since the target often starts empty or ends before the new layer does.
 */
#include "sound_effects.h"

#include <array>
#include <cstdint>

#include "random.h"
#include "synth.h"

namespace upshot::sfxgen {
namespace {

// Linear amplitude, from 10^(-3/20) = 0.708. Because finish_effect applies it last, volumes inside
// a recipe mainly set the balance between its layers, not the loudness of the finished effect.
constexpr float kEffectPeak = 0.708f;  // -3 dBFS: leaves headroom for effects laid over the music

// Notes are MIDI numbers, where 12 steps make an octave and 60 is middle C, so 72 and 84 are the
// two Cs above it. Recipes use this for tuned notes and plain frequencies for unpitched or gliding
// sounds.
double hz(int midi) { return midi_to_hz(midi); }

/// A struck chime: slightly stretched partials whose upper ones die first, so it starts bright and
/// settles into a clean tone. `brightness` scales the upper partials.
Clip bell(double freq, double length, float brightness = 1.0f) {
    // `ratio` multiplies the bell's base frequency and `decay_share` multiplies its `length`, so
    // one table serves bells of any pitch and duration.
    struct Partial {
        double ratio;
        float level;
        double decay_share;
    };
    // With a length of 0.2 the four partials decay over 0.2, 0.12, 0.08 and 0.05 seconds. The
    // highest note used below, 108, is about 4186 Hz, which puts its top partial near 17.2 kHz;
    // much higher notes would approach the Nyquist limit of common sample rates.
    static constexpr std::array<Partial, 4> kPartials{
        {{1.0, 1.0f, 1.0}, {2.0, 0.4f, 0.6}, {3.01, 0.18f, 0.4}, {4.1, 0.12f, 0.25}}};
    Clip out;
    for (const Partial& p : kPartials) {
        // The fundamental keeps its level whatever the brightness, so the argument changes the
        // colour of the chime and not its basic strength. At 0.5 the second partial drops from 0.4
        // to 0.2.
        const float level = p.ratio > 1.0 ? p.level * brightness : p.level;
        mix_into(out, render_voice({.wave = Wave::Sine, .volume = level, .attack = 0.002, .sustain = 0.0,
                                    .decay = length * p.decay_share, .decay_curve = 3.0, .freq = freq * p.ratio}),
                 0.0);
    }
    return out;
}

/// A short high-passed noise tick: the transient of anything hard being struck.
Clip tick(float volume, double decay, double hpf, std::uint32_t seed) {
    // The envelope has no sustain, so `decay` practically sets the length. The seed has no default
    // here: a caller has to choose the noise for its tick.
    return render_voice({.wave = Wave::Noise, .volume = volume, .attack = 0.0005, .sustain = 0.0, .decay = decay,
                         .decay_curve = 2.0, .freq = 3000.0, .hpf_cutoff = hpf},
                        seed);
}

// Rising counterpart of make_un_active: the envelopes and layer levels match, while the start
// pitch and the sign of the slide differ.
Clip make_active() {
    Clip out = render_voice({.wave = Wave::Triangle, .attack = 0.012, .sustain = 0.03, .decay = 0.09, .freq = 520.0,
                             .slide = 5.0, .lpf_cutoff = 3000.0});
    // The second voice starts an octave up (1040 = 2 x 520) with the same slide as the first, and
    // its shorter decay lets it end slightly earlier, leaving the softer triangle last.
    mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.3f, .attack = 0.012, .sustain = 0.03, .decay = 0.08,
                                .freq = 1040.0, .slide = 5.0}),
             0.0);
    return out;
}

// Starts higher than make_active, at 820 Hz, and glides down by the same slide that the other uses
// to go up. Change the two together if they are to stay a matching pair.
Clip make_un_active() {
    Clip out = render_voice({.wave = Wave::Triangle, .attack = 0.012, .sustain = 0.03, .decay = 0.09, .freq = 820.0,
                             .slide = -5.0, .lpf_cutoff = 3000.0});
    mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.3f, .attack = 0.012, .sustain = 0.03, .decay = 0.08,
                                .freq = 1640.0, .slide = -5.0}),
             0.0);
    return out;
}

Clip make_bat() {
    Clip out;
    // Bursts start at 0, 0.085 and 0.17 seconds and last 0.068 each, so about 17 ms of silence
    // separates them and they are heard as separate beats. The seed moves with `i` so that they
    // are not copies of one burst.
    for (int i = 0; i < 3; ++i) {
        mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.8f, .attack = 0.008, .sustain = 0.0, .decay = 0.06,
                                    .decay_curve = 2.0, .freq = 700.0, .lpf_cutoff = 1400.0},
                                   static_cast<std::uint32_t>(11 + i)),
                 0.085 * i);
    }
    // The array is a temporary, but the range-for binds it directly and keeps it alive for the
    // whole loop. The two chirps last 0.089 seconds each, so the first is over at 0.099, before
    // the second starts at 0.13.
    for (const auto& [freq, at] : std::array<std::pair<double, double>, 2>{{{2500.0, 0.01}, {2900.0, 0.13}}}) {
        mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.35f, .attack = 0.004, .sustain = 0.035,
                                    .decay = 0.05, .freq = freq, .slide = -1.5, .vibrato_depth = 1.5,
                                    .vibrato_rate = 40.0, .duty = 0.2, .lpf_cutoff = 6000.0}),
                 at);
    }
    return out;
}

// The low thump, the knock above it and the noise contact all start at zero so that they fuse into
// one hit; the chimes come afterwards.
Clip make_box() {
    Clip out = render_voice({.wave = Wave::Sine, .attack = 0.001, .sustain = 0.0, .decay = 0.1, .decay_curve = 3.0,
                             .freq = 200.0, .slide = -3.0});
    mix_into(out, render_voice({.wave = Wave::Triangle, .volume = 0.5f, .attack = 0.001, .sustain = 0.0,
                                .decay = 0.05, .decay_curve = 3.0, .freq = 520.0, .slide = -2.0}),
             0.0);
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.5f, .attack = 0.0005, .sustain = 0.0, .decay = 0.015,
                                .freq = 3000.0, .lpf_cutoff = 3000.0},
                               3),
             0.0);
    // Root, fifth and octave: 100 is seven semitones above 93 and 105 is twelve.
    const std::array<int, 3> sparkle{93, 100, 105};
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        // The chimes start at 0.05, 0.09 and 0.13 seconds, the first while the 0.101-second thump
        // is still fading. The last one rings to about 0.33 and so sets the length of the effect.
        mix_into(out, bell(hz(sparkle[i]), 0.2, 0.5f), 0.05 + 0.04 * static_cast<double>(i), 0.22f);
    }
    return out;
}

Clip make_bullet_buff() {
    Clip out = tick(0.4f, 0.02, 2500.0, 5);
    // Five steps of 0.03 take 0.15 seconds, which fits inside the 0.172 of attack plus sustain, so
    // the top note is reached before the decay begins. Adding steps or slowing them needs a longer
    // sustain. The clip is kept in a variable because it is mixed twice.
    const Clip arp = render_voice({.wave = Wave::Square, .volume = 0.6f, .attack = 0.002, .sustain = 0.17,
                                   .decay = 0.08, .decay_curve = 2.0, .freq = hz(72), .arpeggio = {0, 4, 7, 12, 16},
                                   .arp_step = 0.03, .duty = 0.25, .lpf_cutoff = 5000.0});
    mix_into(out, arp, 0.01);
    mix_into(out, arp, 0.08, 0.3f);  // a quiet echo makes it feel like a full magazine
    return out;
}

// Runs as a sequence: a tick at 0, a duller clack of noise and low square at 0.045, then a pair of
// bells at 0.08.
Clip make_buy() {
    Clip out = tick(0.5f, 0.03, 2500.0, 7);
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.6f, .attack = 0.001, .sustain = 0.0, .decay = 0.04,
                                .freq = 3000.0, .lpf_cutoff = 2000.0},
                               8),
             0.045);
    mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.3f, .attack = 0.001, .sustain = 0.0, .decay = 0.04,
                                .freq = 150.0, .lpf_cutoff = 1200.0}),
             0.045);
    // Notes 91 and 96 are a fourth apart and start together, so they are heard as one ring, with
    // the lower one slightly louder.
    mix_into(out, bell(hz(91), 0.75), 0.08, 0.6f);
    mix_into(out, bell(hz(96), 0.75), 0.08, 0.5f);
    Random rng(9);
    for (int i = 0; i < 5; ++i) {  // coins settling in the drawer
        mix_into(out, tick(0.25f, 0.012, 4000.0, rng.next()), 0.1 + 0.2 * rng.unit());
    }
    return out;
}

// The sine gives the click its pitch and the 8 ms tick gives it an edge. The steep decay curve
// makes the 50 ms tone seem shorter still.
Clip make_click() {
    Clip out = render_voice({.wave = Wave::Sine, .attack = 0.0005, .sustain = 0.0, .decay = 0.05, .decay_curve = 4.0,
                             .freq = 1900.0});
    mix_into(out, tick(0.5f, 0.008, 3000.0, 13), 0.0);
    return out;
}

// The envelope adds up to 0.001 + 0.045 + 0.05 = 0.096 seconds. The pitch moves from note 83 to 88
// after 0.03, so the second note gets the remaining 0.066 and carries the fade.
Clip make_collect_coin() {
    // Two quick notes a fourth apart, kept under a tenth of a second because coins come in bursts.
    return render_voice({.wave = Wave::Square, .attack = 0.001, .sustain = 0.045, .decay = 0.05, .decay_curve = 2.0,
                         .freq = hz(83), .arpeggio = {0, 5}, .arp_step = 0.03, .lpf_cutoff = 8000.0});
}

// Three long layers (noise, low sine and falling saw) form a bed of a little over two seconds, and
// shorter blasts are laid on top. `freq_min` puts a floor under the falling pitches of the bed.
Clip make_death() {
    Clip out = render_voice({.wave = Wave::Noise, .attack = 0.004, .sustain = 0.25, .decay = 1.9, .punch = 0.6,
                             .decay_curve = 2.0, .freq = 500.0, .slide = -0.7, .freq_min = 40.0,
                             .lpf_cutoff = 5000.0, .lpf_sweep = -1.6},
                            21);
    mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.8f, .attack = 0.01, .sustain = 0.3, .decay = 1.9,
                                .decay_curve = 1.5, .freq = 100.0, .slide = -0.8, .freq_min = 28.0}),
             0.0);
    mix_into(out, render_voice({.wave = Wave::Saw, .volume = 0.25f, .attack = 0.05, .sustain = 0.6, .decay = 1.4,
                                .freq = 520.0, .slide = -1.3, .freq_min = 40.0, .vibrato_depth = 0.3,
                                .vibrato_rate = 7.0, .lpf_cutoff = 1800.0}),
             0.0);
    // Start time and volume of each blast. They come 0.4 seconds apart but last 0.573, so each
    // runs into the next, and the last ends near 1.72, while the bed is still fading.
    const std::array<std::pair<double, float>, 3> blasts{{{0.35, 0.7f}, {0.75, 0.55f}, {1.15, 0.4f}}};
    // Counts up per blast, giving 22, 23 and 24 after the bed's 21, so no two noise layers here
    // use the same seed.
    std::uint32_t seed = 22;
    for (const auto& [at, volume] : blasts) {
        mix_into(out, render_voice({.wave = Wave::Noise, .volume = volume, .attack = 0.003, .sustain = 0.02,
                                    .decay = 0.55, .decay_curve = 2.5, .freq = 350.0, .slide = -1.0,
                                    .lpf_cutoff = 3000.0, .lpf_sweep = -2.0},
                                   seed++),
                 at);
    }
    return out;
}

Clip make_fail() {
    Clip out;
    // Three notes falling by semitones; the last is held longer and treated differently.
    const std::array<int, 3> notes{67, 66, 65};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        // An ordinary note lasts 0.025 + 0.22 + 0.08 = 0.325 seconds but the next starts after
        // 0.3. The 25 ms overlap equals the attack of the next note, so one fades out as the other
        // fades in. Changing the attack, the decay or the 0.3 spacing upsets that join.
        VoiceParams lead{.wave = Wave::Saw, .volume = 0.6f, .attack = 0.025, .sustain = last ? 0.5 : 0.22,
                         .decay = last ? 0.3 : 0.08, .freq = hz(notes[i]), .lpf_cutoff = 1500.0};
        if (last) {
            // The last note droops and darkens: the "aww" of a lost round.
            lead.slide = -0.12;
            lead.vibrato_depth = 0.35;
            lead.vibrato_rate = 5.5;
            lead.vibrato_delay = 0.12;
            lead.lpf_sweep = -0.8;
        }
        // Copied only after the last-note changes, so the body takes over the slide, vibrato and
        // filter sweep. Copied earlier, it would hold a straight pitch while the lead bends away
        // from it.
        VoiceParams body = lead;
        body.wave = Wave::Triangle;
        body.volume = 0.5f;
        // Half the frequency is one octave down, which thickens the lead without adding a new note
        // to the harmony.
        body.freq = lead.freq / 2.0;
        const double at = 0.3 * static_cast<double>(i);
        mix_into(out, render_voice(lead), at);
        mix_into(out, render_voice(body), at);
    }
    return out;
}

// Three layers split the spectrum: a noise burst whose low-pass filter closes as it fades, a
// falling sine for the low thud, and a quiet hiss kept above 3000 Hz. The hiss ends first, so the
// sound gets darker towards its end.
Clip make_fire_ball() {
    Clip out = render_voice({.wave = Wave::Noise, .attack = 0.002, .sustain = 0.04, .decay = 0.42, .punch = 0.8,
                             .decay_curve = 2.0, .freq = 1000.0, .slide = -1.8, .lpf_cutoff = 6000.0,
                             .lpf_sweep = -3.0},
                            31);
    mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.7f, .attack = 0.002, .sustain = 0.02, .decay = 0.2,
                                .decay_curve = 2.0, .freq = 110.0, .slide = -2.5, .freq_min = 35.0}),
             0.0);
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.25f, .attack = 0.002, .sustain = 0.0, .decay = 0.25,
                                .decay_curve = 3.0, .freq = 2000.0, .hpf_cutoff = 3000.0},
                               32),
             0.0);
    return out;
}

Clip make_first_jump() {
    Clip out = render_voice({.wave = Wave::Square, .volume = 0.5f, .attack = 0.005, .sustain = 0.1, .decay = 0.2,
                             .decay_curve = 1.5, .freq = 200.0, .slide = 4.5, .vibrato_depth = 0.7,
                             .vibrato_rate = 20.0, .duty = 0.3, .duty_sweep = -0.5, .lpf_cutoff = 4000.0});
    // The noise takes 0.1 seconds to reach full level, against 0.005 for the tone, so it swells in
    // behind the jump rather than marking its start. The upward filter sweep brightens it on the
    // way.
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.6f, .attack = 0.1, .sustain = 0.04, .decay = 0.2,
                                .freq = 2000.0, .lpf_cutoff = 600.0, .lpf_sweep = 5.0, .hpf_cutoff = 200.0},
                               41),
             0.0);
    return out;
}

Clip make_hit_steel() {
    Clip out = render_voice({.wave = Wave::Noise, .volume = 0.8f, .attack = 0.001, .sustain = 0.005, .decay = 0.05,
                             .decay_curve = 2.0, .freq = 3000.0, .hpf_cutoff = 1200.0},
                            51);
    mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.35f, .attack = 0.001, .sustain = 0.0, .decay = 0.07,
                                .decay_curve = 2.0, .freq = 170.0, .slide = -1.0, .lpf_cutoff = 1500.0}),
             0.0);
    // Inharmonic partials of a struck plate; the two close low ones beat against each other, which
    // is what makes it ring like metal rather than a chime.
    struct Partial {
        double freq;
        float level;
        double decay;
    };
    // 620 and 623.5 Hz beat 3.5 times a second, one beat in about 0.29 seconds. Their decay of 0.8
    // is long enough for more than two beats; a much shorter one would hide the effect. Higher
    // partials fade sooner, down to 0.2 for the top one.
    const std::array<Partial, 6> ring{{{620.0, 1.0f, 0.8},
                                       {623.5, 0.6f, 0.8},
                                       {1313.0, 0.55f, 0.55},
                                       {2234.0, 0.4f, 0.4},
                                       {3392.0, 0.25f, 0.28},
                                       {4610.0, 0.15f, 0.2}}};
    for (const Partial& p : ring) {
        mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.5f * p.level, .attack = 0.001, .sustain = 0.0,
                                    .decay = p.decay, .decay_curve = 3.0, .freq = p.freq}),
                 0.0);
    }
    return out;
}

Clip make_jump_buff() {
    Clip out;
    const std::array<double, 3> pitches{280.0, 370.0, 490.0};
    // Hops start at 0, 0.11 and 0.22 seconds. The first two last 0.173, so they run into the next
    // one, while the longer decay of the last carries it to about 0.55.
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const bool last = i + 1 == pitches.size();
        mix_into(out, render_voice({.wave = Wave::Triangle, .attack = 0.003, .sustain = 0.03,
                                    .decay = last ? 0.3 : 0.14, .decay_curve = 1.5, .freq = pitches[i],
                                    .slide = 2.5, .vibrato_depth = 1.2, .vibrato_rate = 16.0}),
                 0.11 * static_cast<double>(i));
    }
    // Enters at 0.3, during the last hop, and ends near 0.52, just before that hop does. The
    // fourth arpeggio step starts at 0.105, shortly before the decay begins at 0.122, so the top
    // note is heard mostly while fading.
    mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.2f, .attack = 0.002, .sustain = 0.12, .decay = 0.1,
                                .freq = hz(84), .arpeggio = {0, 4, 7, 12}, .arp_step = 0.035, .duty = 0.125}),
             0.3);
    return out;
}

Clip make_magnetic_buff() {
    Clip out;
    // The fundamentals differ by 0.7 Hz, so a full beat takes about 1.43 seconds, longer than the
    // 0.78-second voice: the result is one slow change in level, not a pulse. Higher harmonics
    // beat proportionally faster.
    for (double freq : {110.0, 110.7}) {  // two detuned saws give the slow beating of a hum
        mix_into(out, render_voice({.wave = Wave::Saw, .volume = 0.6f, .attack = 0.08, .sustain = 0.4, .decay = 0.3,
                                    .freq = freq, .vibrato_depth = 0.1, .vibrato_rate = 6.0, .lpf_cutoff = 250.0,
                                    .lpf_sweep = 3.5, .lpf_resonance = 0.6}),
                 0.0);
    }
    // Starts at the third harmonic of 110 Hz, so it first blends with the hum and then pulls away
    // from it as it slides up.
    mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.3f, .attack = 0.1, .sustain = 0.35, .decay = 0.3,
                                .freq = 330.0, .slide = 2.0, .vibrato_depth = 0.4, .vibrato_rate = 9.0,
                                .tremolo_depth = 0.5, .tremolo_rate = 14.0}),
             0.0);
    return out;
}

// The gliding sine lasts 1.2 seconds and the last chime, struck at 0.75, rings to about the same
// moment, so the effect closes as a whole. Lengthening the run or its spacing means lengthening
// the sine too.
Clip make_rise() {
    Clip out = render_voice({.wave = Wave::Sine, .volume = 0.5f, .attack = 0.25, .sustain = 0.45, .decay = 0.5,
                             .decay_curve = 2.0, .freq = 400.0, .slide = 1.8, .tremolo_depth = 0.6,
                             .tremolo_rate = 18.0});
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.15f, .attack = 0.3, .sustain = 0.3, .decay = 0.5,
                                .freq = 3000.0, .hpf_cutoff = 5000.0, .tremolo_depth = 0.5, .tremolo_rate = 11.0},
                               61),
             0.0);
    // A pentatonic run never clashes with itself, so the chimes can overlap freely.
    const std::array<int, 11> run{72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    for (std::size_t i = 0; i < run.size(); ++i) {
        // A chime rings for about 0.45 seconds and a new one starts every 0.075, so around six
        // sound at once. The gain of 0.3 keeps that pile from burying the sine.
        mix_into(out, bell(hz(run[i]), 0.45, 0.6f), 0.075 * static_cast<double>(i), 0.3f);
    }
    return out;
}

Clip make_shield_buff() {
    Clip out;
    const std::array<int, 4> chord{72, 76, 79, 84};
    for (std::size_t i = 0; i < chord.size(); ++i) {
        const double spread = static_cast<double>(i);
        // The notes of the C major chord wobble at different rates: vibrato at 8.0, 9.3, 10.6 and
        // 11.9, tremolo at 11 to 14. With equal rates they would pulse together and sound like one
        // voice instead of a shimmer.
        mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.4f, .attack = 0.03, .sustain = 0.32,
                                    .decay = 0.35, .decay_curve = 1.5, .freq = hz(chord[i]), .vibrato_depth = 0.35,
                                    .vibrato_rate = 8.0 + 1.3 * spread, .tremolo_depth = 0.35,
                                    .tremolo_rate = 11.0 + spread}),
                 0.0);
    }
    Random rng(71);
    for (int i = 0; i < 9; ++i) {  // bubbles: tiny blips that shoot upwards
        mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.35f, .attack = 0.002, .sustain = 0.0,
                                    .decay = 0.045, .decay_curve = 1.5, .freq = 500.0 + 800.0 * rng.unit(),
                                    .slide = 5.0}),
                 0.55 * rng.unit());
    }
    return out;
}

Clip make_start() {
    Clip out;
    const std::array<int, 3> pickup{72, 76, 79};
    for (std::size_t i = 0; i < pickup.size(); ++i) {
        // Each pickup note lasts 0.093 seconds and the next follows after 0.1, so a short gap
        // keeps them crisp. The third ends just before the chord lands at 0.3.
        mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.5f, .attack = 0.003, .sustain = 0.06,
                                    .decay = 0.03, .freq = hz(pickup[i]), .duty = 0.25, .lpf_cutoff = 6000.0}),
                 0.1 * static_cast<double>(i));
    }
    mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.5f, .attack = 0.003, .sustain = 0.25, .decay = 0.2,
                                .freq = hz(84), .vibrato_depth = 0.25, .vibrato_rate = 7.0, .vibrato_delay = 0.1,
                                .duty = 0.25, .lpf_cutoff = 6000.0}),
             0.3);
    // Fills in the third and fifth below the held top C, at half its volume so that the melody
    // note stays in front.
    for (int midi : {76, 79}) {
        mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.25f, .attack = 0.003, .sustain = 0.25,
                                    .decay = 0.2, .freq = hz(midi), .lpf_cutoff = 3000.0}),
                 0.3);
    }
    mix_into(out, render_voice({.wave = Wave::Triangle, .volume = 0.6f, .attack = 0.003, .sustain = 0.2, .decay = 0.05,
                                .freq = hz(48)}),
             0.0);
    // The bass drops an octave, from 48 to 36, exactly where the chord enters, which gives the
    // landing its weight.
    mix_into(out, render_voice({.wave = Wave::Triangle, .volume = 0.6f, .attack = 0.003, .sustain = 0.25,
                                .decay = 0.2, .freq = hz(36)}),
             0.3);
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.3f, .attack = 0.001, .sustain = 0.0, .decay = 0.1,
                                .decay_curve = 2.0, .freq = 3000.0, .hpf_cutoff = 800.0},
                               81),
             0.3);
    return out;
}

Clip make_steel() {
    Clip out = render_voice({.wave = Wave::Sine, .volume = 0.7f, .attack = 0.001, .sustain = 0.015, .decay = 0.4,
                             .decay_curve = 2.0, .freq = 2600.0, .slide = -1.1, .vibrato_depth = 0.3,
                             .vibrato_rate = 30.0});
    // 2600 x 2.7 = 7020 Hz, deliberately not a whole multiple, so the ring sounds metallic. It
    // uses the same slide as the main tone and decays in half the time.
    mix_into(out, render_voice({.wave = Wave::Sine, .volume = 0.2f, .attack = 0.001, .sustain = 0.0, .decay = 0.2,
                                .decay_curve = 3.0, .freq = 2600.0 * 2.7, .slide = -1.1}),
             0.0);
    mix_into(out, tick(0.6f, 0.015, 3000.0, 91), 0.0);
    return out;
}

Clip make_success() {
    Clip out;
    // Shared by the melody and the bass. `length` is the sustain alone; attack and decay come on
    // top, so a melody step of 0.1 sounds for 0.143 seconds and overlaps its neighbour on the 0.12
    // grid.
    struct Step {
        int midi;
        double at;
        double length;
    };
    const std::array<Step, 6> melody{{{67, 0.0, 0.1}, {72, 0.12, 0.1}, {76, 0.24, 0.1}, {79, 0.36, 0.22},
                                      {76, 0.6, 0.1}, {79, 0.72, 0.1}}};
    for (const Step& s : melody) {
        mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.45f, .attack = 0.003, .sustain = s.length,
                                    .decay = 0.04, .freq = hz(s.midi), .duty = 0.25, .lpf_cutoff = 6000.0}),
                 s.at);
    }
    // Start of the final chord, seven steps of 0.12 after the beginning. The lead, inner notes,
    // last bass note, noise burst and chimes all hang on it, but the melody and snare times are
    // written out and would have to be moved by hand.
    constexpr double kHold = 0.84;
    mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.45f, .attack = 0.003, .sustain = 0.9, .decay = 0.35,
                                .freq = hz(84), .vibrato_depth = 0.25, .vibrato_rate = 6.5, .vibrato_delay = 0.2,
                                .duty = 0.25, .lpf_cutoff = 6000.0}),
             kHold);
    for (int midi : {76, 79}) {
        mix_into(out, render_voice({.wave = Wave::Square, .volume = 0.2f, .attack = 0.003, .sustain = 0.9,
                                    .decay = 0.35, .freq = hz(midi), .lpf_cutoff = 3000.0}),
                 kHold);
    }
    // The second note has sustained until about 0.78 and is still decaying when the last one
    // enters, so the bass leads into the chord without a hole.
    const std::array<Step, 3> bass{{{48, 0.0, 0.3}, {43, 0.36, 0.42}, {48, kHold, 0.9}}};
    for (const Step& s : bass) {
        mix_into(out, render_voice({.wave = Wave::Triangle, .volume = 0.6f, .attack = 0.003, .sustain = s.length,
                                    .decay = 0.2, .freq = hz(s.midi)}),
                 s.at);
    }
    // Hits fall at 0.6, 0.66, 0.72 and 0.78, half the melody's step, so the next would land
    // exactly on the chord. Volume climbs from 0.15 to 0.3, and seeds 101 to 104 leave 105 for the
    // burst on the chord.
    for (int i = 0; i < 4; ++i) {  // snare pickup into the held chord
        mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.15f + 0.05f * static_cast<float>(i),
                                    .attack = 0.001, .sustain = 0.0, .decay = 0.06, .decay_curve = 2.0,
                                    .freq = 3000.0, .hpf_cutoff = 800.0},
                                   static_cast<std::uint32_t>(101 + i)),
                 0.6 + 0.06 * i);
    }
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.25f, .attack = 0.001, .sustain = 0.0, .decay = 1.0,
                                .decay_curve = 3.0, .freq = 3000.0, .hpf_cutoff = 4000.0},
                               105),
             kHold);
    const std::array<int, 4> sparkle{96, 100, 103, 108};
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        mix_into(out, bell(hz(sparkle[i]), 0.5, 0.5f), kHold + 0.1 * static_cast<double>(i), 0.15f);
    }
    return out;
}

// Two bells a fifth apart, the second 0.14 seconds later and with a longer ring, so that the
// effect ends on the higher note.
Clip make_task() {
    Clip out = bell(hz(84), 0.7);
    mix_into(out, bell(hz(91), 0.8), 0.14);
    // A triangle an octave below each bell, at the same start time, adds warmth: 72 under 84 and
    // 79 under 91. These times have to follow those of the bells.
    for (const auto& [midi, at] : std::array<std::pair<int, double>, 2>{{{72, 0.0}, {79, 0.14}}}) {
        mix_into(out, render_voice({.wave = Wave::Triangle, .volume = 0.3f, .attack = 0.005, .sustain = 0.0,
                                    .decay = 0.5, .decay_curve = 2.0, .freq = hz(midi)}),
                 at);
    }
    return out;
}

Clip make_up() {
    // Rising then easing pitch with a wide wobble: the cartoon spring.
    const VoiceParams spring{.wave = Wave::Sine, .volume = 0.7f, .attack = 0.003, .sustain = 0.06, .decay = 0.4,
                             .decay_curve = 1.5, .freq = 150.0, .slide = 3.5, .slide_accel = -5.0,
                             .vibrato_depth = 2.5, .vibrato_rate = 12.0};
    Clip out = render_voice(spring);
    // Copying the spring keeps pitch, slide, wobble and envelope the same, so both voices move as
    // one. Only the waveform, level and filter are changed, to add a little edge.
    VoiceParams twang = spring;
    twang.wave = Wave::Square;
    twang.volume = 0.2f;
    twang.lpf_cutoff = 1200.0;
    mix_into(out, render_voice(twang), 0.0);
    mix_into(out, tick(0.3f, 0.01, 1500.0, 111), 0.0);
    return out;
}

Clip make_upgrade() {
    // The looping arpeggio runs through root, fifth and octave in 3 x 0.028 = 0.084 seconds, fast
    // enough to blur into one rising texture, about nine rounds in the 0.76-second voice.
    Clip out = render_voice({.wave = Wave::Square, .volume = 0.5f, .attack = 0.01, .sustain = 0.45, .decay = 0.3,
                             .decay_curve = 1.5, .freq = 260.0, .slide = 2.2, .arpeggio = {0, 7, 12},
                             .arp_step = 0.028, .arp_loop = true, .duty = 0.5, .duty_sweep = -0.4,
                             .lpf_cutoff = 7000.0});
    // The bells start at 0.55 and 0.62, after the sustain ends at 0.46, so they come forward while
    // the sweep fades.
    mix_into(out, bell(hz(96), 0.3, 0.7f), 0.55, 0.3f);
    mix_into(out, bell(hz(103), 0.25, 0.7f), 0.62, 0.3f);
    return out;
}

// The size is written out and has to grow with the list. Too many entries do not compile, but too
// few leave empty ones at the end, with no recipe for finish_effect to call. Names are kept in
// alphabetical order.
constexpr std::array<SoundEffect, 23> kEffects{{
    {"Active", make_active},
    {"Bat", make_bat},
    {"Box", make_box},
    {"BulletBuff", make_bullet_buff},
    {"Buy", make_buy},
    {"Click", make_click},
    {"CollectCoin", make_collect_coin},
    {"Death", make_death},
    {"Fail", make_fail},
    {"FireBall", make_fire_ball},
    {"FirstJump", make_first_jump},
    {"HitSteel", make_hit_steel},
    {"JumpBuff", make_jump_buff},
    {"MagneticBuff", make_magnetic_buff},
    {"Rise", make_rise},
    {"ShieldBuff", make_shield_buff},
    {"Start", make_start},
    {"Steel", make_steel},
    {"Success", make_success},
    {"Task", make_task},
    {"UnActive", make_un_active},
    {"Up", make_up},
    {"Upgrade", make_upgrade},
}};

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run and
// callers need not copy the table.
std::span<const SoundEffect> sound_effects() { return kEffects; }

// The order matters. A constant offset could hold a silent tail above the trim threshold, so it is
// removed first. Trimming comes before the fades because it would otherwise cut into the fade-out
// and leave a hard end. Normalizing comes last, since the earlier steps can change the peak.
Clip finish_effect(const SoundEffect& effect) {
    Clip clip = effect.make();
    remove_dc(clip);
    // The threshold is compared with the raw level of the recipe, before normalizing, so a recipe
    // mixed much quieter loses more of its tail.
    trim_tail(clip, 0.001f);
    fade_edges(clip, 0.002, 0.01);
    normalize(clip, kEffectPeak);
    return clip;
}

}  // namespace upshot::sfxgen
