/*
 * Writes out the two looping songs as data: timed notes for the melodic tracks and rendered sounds
 * with hit lists for the drums. Each public function expands one chord name per bar, checks their
 * number, and then lets a melody, a backing and a drum composer append to the song. Positions are
 * beats from the song's start, and bars count from 0 in four sections of eight: A, A', B and A''.
 * The melody is spelled out bar by bar, while the backing derives its notes from the chords. A bar
 * of the wrong length throws logic_error.
 */
#include "songs.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "pattern.h"

namespace upshot::sfxgen {
namespace {

constexpr double kBeatsPerBar = 4.0;
constexpr double kEighth = 0.5;
constexpr double kSixteenth = 0.25;
// The melodies are placed at literal bars 0, 8, 16 and 24, so changing this alone would pull the
// backing and the drums away from the tune.
constexpr int kBarsPerSection = 8;
constexpr int kEighthsPerBar = 8;
constexpr int kSixteenthsPerBar = 16;

/// A triad by its root pitch class (0 is C).
struct Chord {
    // Kept within 0 to 11 by progression; the octave is chosen later by bass_root or voicing.
    int root = 0;
    bool minor = false;
};

/// Chords by name ("C", "Am", "F#m", "Bb").
std::vector<Chord> progression(std::initializer_list<std::string_view> names) {
    std::vector<Chord> chords;
    for (std::string_view name : names) {
        // Only a trailing lower-case m marks a minor chord, so "F#m" leaves "F#" as its root.
        const bool minor = name.ends_with('m');
        const std::string_view root = minor ? name.substr(0, name.size() - 1) : name;
        // The octave 4 just completes a name that parse_note accepts, and the remainder removes it
        // again: "A4" is 69, and 69 % 12 is 9.
        chords.push_back({parse_note(std::string(root) + "4") % 12, minor});
    }
    return chords;
}

/// The chord's root in the bass register, E2 to D#3: the bass stays within one octave, low enough
/// to carry its octave jumps without crowding the chords.
int bass_root(Chord c) { return 40 + (c.root + 8) % 12; }

/// Root, third and fifth, each at the lowest octave at or above `low`, lowest first: a close
/// voicing (some inversion) that moves little from chord to chord.
std::array<int, 3> voicing(Chord c, int low) {
    // The third is 3 semitones above the root in a minor chord and 4 in a major one. With low at
    // 60, C gives 60, 64, 67, while F gives 60, 65, 69 with its fifth at the bottom.
    std::array<int, 3> notes{c.root, c.root + (c.minor ? 3 : 4), c.root + 7};
    for (int& n : notes) {
        // Reduces tones that passed the octave, such as A's fifth at 16, so that the loop below
        // finds the lowest fitting one. The results lie between low and low + 11.
        n %= 12;
        while (n < low) n += 12;
    }
    // Raising the tones separately can put them out of order, and add_arpeggio counts on the
    // lowest being first.
    std::sort(notes.begin(), notes.end());
    return notes;
}

/// The backing indexes the progression by bar, so a progression that is too short must not slip by.
void check_length(const Song& song, const std::vector<Chord>& chords) {
    // A progression that is too long is refused as well, since its extra chords would silently go
    // unplayed.
    if (chords.size() != static_cast<std::size_t>(song.bars)) {
        throw std::logic_error("chord progression has " + std::to_string(chords.size()) + " bars, the song " +
                               std::to_string(song.bars));
    }
}

// Bars 0 to 7 give 0, and bar 31 gives 3.
int section_of(int bar) { return bar / kBarsPerSection; }
// True for bars 7, 15, 23 and 31 of a 32-bar song.
bool ends_section(int bar) { return bar % kBarsPerSection == kBarsPerSection - 1; }
double bar_start(int bar) { return bar * kBeatsPerBar; }

// Each string is one bar of eighths, starting at first_bar. Bars are parsed separately, so a hold
// cannot reach across a bar line: a bar that begins with "-" throws.
void add_bars(std::vector<Note>& notes, std::initializer_list<std::string_view> bars, int first_bar,
              int transpose = 0) {
    int bar = first_bar;
    for (std::string_view text : bars) {
        // A bar with a step too many or too few would shift everything after it off the beat.
        if (add_melody(notes, text, bar_start(bar++), kEighth, transpose) != kEighthsPerBar) {
            throw std::logic_error("melody bar is not " + std::to_string(kEighthsPerBar) + " eighths long: " +
                                   std::string(text));
        }
    }
}

/// Walks the voiced chord over a bar of sixteenths in the order given: 0 to 2 are its tones from
/// the lowest up, 3 is the lowest an octave higher.
void add_arpeggio(std::vector<Note>& notes, Chord c, int bar, int low, const std::array<int, 16>& order) {
    // The tones span less than an octave, so the lowest one raised by 12 is above all the others.
    const std::array<int, 3> tones = voicing(c, low);
    for (std::size_t step = 0; step < order.size(); ++step) {
        const int index = order[step];
        // With tones 72, 76 and 79, index 3 gives 84. The remainder keeps other values inside the
        // array, provided they are not negative.
        const int midi = index == 3 ? tones[0] + 12 : tones[static_cast<std::size_t>(index % 3)];
        // Step 5 of bar 8 lands on beat 32 + 1.25 = 33.25.
        notes.push_back({bar_start(bar) + kSixteenth * static_cast<double>(step), kSixteenth, midi, 1.0f});
    }
}

// The three tones are separate notes with the same start and length.
void add_chord(std::vector<Note>& notes, Chord c, int low, double beat, double beats) {
    for (int midi : voicing(c, low)) notes.push_back({beat, beats, midi, 1.0f});
}

// ---- drum kit ------------------------------------------------------------------------------

Clip kick() {
    // The sine is the body of the drum. The noise mixed over its start has a far shorter decay,
    // 0.006 against 0.2, and adds only the click of the attack.
    Clip out = render_voice({.wave = Wave::Sine, .attack = 0.001, .sustain = 0.02, .decay = 0.2, .decay_curve = 2.0,
                             .freq = 160.0, .slide = -4.5, .freq_min = 45.0});
    // The noise voices use fixed seeds, so a drum comes out the same on each run.
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.25f, .attack = 0.0005, .sustain = 0.0,
                                .decay = 0.006, .freq = 3000.0, .hpf_cutoff = 1000.0},
                               201),
             0.0);
    return out;
}

Clip snare() {
    // Here the noise is the main layer, and the shorter, quieter triangle beneath it gives the
    // drum a pitch.
    Clip out = render_voice({.wave = Wave::Noise, .volume = 0.7f, .attack = 0.001, .sustain = 0.0, .decay = 0.16,
                             .decay_curve = 2.0, .freq = 3000.0, .lpf_cutoff = 8000.0, .hpf_cutoff = 400.0},
                            202);
    mix_into(out, render_voice({.wave = Wave::Triangle, .volume = 0.5f, .attack = 0.001, .sustain = 0.0,
                                .decay = 0.08, .decay_curve = 2.0, .freq = 190.0, .slide = -1.0}),
             0.0);
    return out;
}

// The decay tells the hats apart: the songs use about 0.04 for the ticking one and about 0.2 for
// the ringing one. The callers also pass different seeds, so the two do not share the same noise.
Clip hat(double decay, double hpf, std::uint32_t seed) {
    return render_voice({.wave = Wave::Noise, .attack = 0.0005, .sustain = 0.0, .decay = decay, .decay_curve = 2.0,
                         .freq = 5000.0, .hpf_cutoff = hpf},
                        seed);
}

Clip crash() {
    return render_voice({.wave = Wave::Noise, .attack = 0.001, .sustain = 0.0, .decay = 1.4, .decay_curve = 2.5,
                         .freq = 5000.0, .lpf_cutoff = 10000.0, .hpf_cutoff = 3500.0},
                        204);
}

// Only the sine follows freq; the noise layer is identical for toms of different pitch.
Clip tom(double freq) {
    Clip out = render_voice({.wave = Wave::Sine, .attack = 0.001, .sustain = 0.0, .decay = 0.22, .decay_curve = 1.5,
                             .freq = freq, .slide = -1.2});
    mix_into(out, render_voice({.wave = Wave::Noise, .volume = 0.2f, .attack = 0.001, .sustain = 0.0, .decay = 0.04,
                                .freq = 3000.0, .lpf_cutoff = 3000.0},
                               205),
             0.0);
    return out;
}

/// One drum's hits for the whole song, a bar at a time, each bar's pattern chosen by its number.
template <typename PatternOf>
DrumTrack drum_track(Clip sound, float gain, float pan, int bars, PatternOf pattern_of) {
    // The echo share is fixed at 0, so the drums stay dry while melodic tracks feed the echo.
    DrumTrack track{std::move(sound), gain, pan, 0.0f, {}};
    for (int bar = 0; bar < bars; ++bar) {
        // The view must outlive the two uses below; the patterns passed in return string literals
        // or kEmptyBar, which last for the whole program.
        const std::string_view pattern = pattern_of(bar);
        // The hits are appended before the count is known, but the throw discards the whole track
        // with them.
        if (add_hits(track.hits, pattern, bar_start(bar), kSixteenth) != kSixteenthsPerBar) {
            throw std::logic_error("drum bar is not " + std::to_string(kSixteenthsPerBar) + " sixteenths long: " +
                                   std::string(pattern));
        }
    }
    return track;
}

// Sixteen rests, so that a silent bar still passes the length check. It views a complete literal,
// which is why data() can be used as a terminated string below.
constexpr std::string_view kEmptyBar = "................";

// ---- main theme ------------------------------------------------------------------------------

void compose_main_melody(Song& song) {
    // Plays bars 0 to 15 and 24 to 31. lead_b covers bars 16 to 23, so the two voices have no
    // notes in the same bar.
    Track lead{{.voice = {.wave = Wave::Square, .attack = 0.004, .decay = 0.08, .punch = 0.25, .vibrato_depth = 0.15,
                          .vibrato_rate = 5.5, .vibrato_delay = 0.2, .duty = 0.25, .lpf_cutoff = 7000.0},
                .gate = 0.92, .gain = 0.16f, .pan = 0.1f, .echo = 0.3f},
               {}};
    // The B section gets a rounder, more singing voice for contrast.
    Track lead_b{{.voice = {.wave = Wave::Square, .attack = 0.01, .decay = 0.12, .vibrato_depth = 0.2,
                            .vibrato_rate = 5.0, .vibrato_delay = 0.25, .duty = 0.5, .lpf_cutoff = 4000.0},
                  .gate = 0.95, .gain = 0.14f, .pan = 0.1f, .echo = 0.35f},
                 {}};
    // The last A is doubled an octave down so the return of the tune sounds fuller.
    Track doubling{{.voice = {.wave = Wave::Triangle, .attack = 0.004, .decay = 0.08},
                    .gate = 0.92, .gain = 0.22f, .pan = -0.15f, .echo = 0.1f},
                   {}};

    // Only seven bars, because the eighth differs: bar 7 rests at its end, while bar 31 leads back
    // to the start.
    const std::initializer_list<std::string_view> a_opening{
        "G5 - E5 - C5 E5 G5 -", "A5 - G5 E5 - C5 E5 -", "F5 - A5 - C6 - A5 -", "G5 - - - D5 - B4 -",
        "C5 - E5 G5 - C6 - G5", "A5 - C6 - B5 A5 G5 E5", "F5 - A5 - G5 - F5 D5"};
    add_bars(lead.notes, a_opening, 0);
    add_bars(lead.notes, {"B4 - D5 - G5 - . ."}, 7);

    // The second A is written out in full, since it varies the tune from its fourth bar on.
    add_bars(lead.notes, {"G5 - E5 - C5 E5 G5 -", "A5 - G5 E5 - C5 E5 -", "F5 - A5 - C6 - A5 -",
                          "G5 - A5 B5 C6 - D6 -", "E6 - D6 C6 - G5 E5 -", "A5 - B5 C6 - E6 - C6",
                          "D6 - C6 A5 - F5 A5 -", "G5 - - - - - . ."},
             8);

    add_bars(lead_b.notes, {"A5 - - - C6 - A5 -", "B5 - - - D6 - B5 -", "G5 - - - E5 - G5 -",
                            "A5 - - - E5 - A5 B5", "C6 - - - A5 - F5 -", "D6 - - - B5 - G5 -",
                            "F5 - A5 - D6 - C6 -", "B5 - C6 - D6 - - -"},
             16);

    // The final bar walks down to the dominant so the loop falls back into bar 1.
    add_bars(lead.notes, a_opening, 24);
    add_bars(lead.notes, {"G5 - F5 - D5 - B4 -"}, 31);
    // Reads the same text as the lead, so a change to the opening reaches both voices.
    add_bars(doubling.notes, a_opening, 24, -12);
    add_bars(doubling.notes, {"G5 - F5 - D5 - B4 -"}, 31, -12);

    // The tracks are moved only now, after the last bars have been written into them.
    song.tracks.push_back(std::move(lead));
    song.tracks.push_back(std::move(lead_b));
    song.tracks.push_back(std::move(doubling));
}

void compose_main_backing(Song& song, const std::vector<Chord>& chords) {
    // The four tracks span the song but take turns: the bass plays throughout, the stabs in
    // sections 0 and 3, the arpeggio in section 1 and the pad in section 2.
    Track bass{{.voice = {.wave = Wave::Triangle, .attack = 0.003, .decay = 0.04}, .gate = 0.7, .gain = 0.55f}, {}};
    Track stabs{{.voice = {.wave = Wave::Square, .attack = 0.002, .decay = 0.05, .lpf_cutoff = 2500.0},
                 .gate = 0.5, .gain = 0.06f, .pan = -0.3f, .echo = 0.1f},
                {}};
    Track arp{{.voice = {.wave = Wave::Square, .attack = 0.002, .decay = 0.03, .duty = 0.125, .lpf_cutoff = 5000.0},
               .gate = 0.6, .gain = 0.06f, .pan = -0.35f, .echo = 0.25f},
              {}};
    Track pad{{.voice = {.wave = Wave::Saw, .attack = 0.15, .decay = 0.3, .lpf_cutoff = 1400.0},
               .gate = 0.98, .gain = 0.05f, .pan = -0.25f, .echo = 0.1f},
              {}};

    for (int bar = 0; bar < song.bars; ++bar) {
        const Chord c = chords[static_cast<std::size_t>(bar)];
        const int root = bass_root(c);
        const double start = bar_start(bar);
        // This branch writes the whole bar itself and skips the bouncing bass and the stabs or
        // arpeggio below.
        if (section_of(bar) == 2) {
            // B: a dotted, more legato bass under sustained chords.
            const std::array<std::array<double, 3>, 4> walk{
                {{0.0, 1.5, 0}, {1.5, 0.5, 0}, {2.0, 1.5, 7}, {3.5, 0.5, 12}}};
            // Each row is start beat, length and semitones above the root; the lengths add up to 4
            // beats. Bar 16 is an F chord with root 41, so it plays 41, 41, 48 and 53 at beats 64,
            // 65.5, 66 and 67.5.
            for (const auto& [beat, beats, offset] : walk) {
                bass.notes.push_back({start + beat, beats, root + static_cast<int>(offset), 1.0f});
            }
            add_chord(pad.notes, c, 60, start, kBeatsPerBar);
            continue;
        }
        // A sections: the octave-bouncing bass that gives the tune its spring.
        const std::array<int, 8> bounce{0, 12, 7, 12, 0, 12, 7, 12};
        // Bar 0 is a C chord with root 48 and plays 48, 60, 55, 60 twice. The eighths between the
        // beats are softer, which keeps the pulse on the beat.
        for (std::size_t step = 0; step < bounce.size(); ++step) {
            bass.notes.push_back({start + kEighth * static_cast<double>(step), kEighth, root + bounce[step],
                                  step % 2 == 0 ? 1.0f : 0.8f});
        }
        if (section_of(bar) == 1) {
            // Starts an octave above the stabs it replaces: a C chord begins 72, 76, 79, 84 and
            // then turns back down.
            add_arpeggio(arp.notes, c, bar, 72, {0, 1, 2, 3, 2, 1, 0, 1, 0, 1, 2, 3, 2, 1, 2, 1});
        } else {
            // The chords fall on the half beats, where the bass plays its softer notes.
            for (double offbeat : {0.5, 1.5, 2.5, 3.5}) add_chord(stabs.notes, c, 60, start + offbeat, kEighth);
        }
    }
    song.tracks.push_back(std::move(bass));
    song.tracks.push_back(std::move(stabs));
    song.tracks.push_back(std::move(arp));
    song.tracks.push_back(std::move(pad));
}

void compose_main_drums(Song& song) {
    const int bars = song.bars;
    // Pattern characters are sixteenths, so index divided by 4 is the beat: "x.......x.x....."
    // hits at 0, 2 and 2.5. The section-end test comes first, which gives bar 23 the closing
    // pattern and not the one of section 2.
    song.drums.push_back(drum_track(kick(), 0.9f, 0.0f, bars, [](int bar) {
        if (ends_section(bar)) return "x.......x.x.x...";
        return section_of(bar) == 2 ? "x.......x......." : "x.......x.x.....";
    }));
    // Plain bars hit on beats 1 and 3, counted from 0. The last bar of a section fills beat 3 with
    // four sixteenths.
    song.drums.push_back(drum_track(snare(), 0.55f, 0.05f, bars, [](int bar) {
        return ends_section(bar) ? "....x.......xoxx" : "....x.......x...";
    }));
    // The density follows the section: eighths in 0, eighths accented off the beat in 2, and
    // running sixteenths in 1 and 3.
    song.drums.push_back(drum_track(hat(0.04, 7000.0, 206), 0.22f, 0.3f, bars, [](int bar) {
        switch (section_of(bar)) {
            case 0: return "x.x.x.x.x.x.x.x.";
            case 2: return "o.x.o.x.o.x.o.x.";
            default: return "xoxoxoxoxoxoxoxo";
        }
    }));
    // The ringing hat sounds once, at beat 3.5 of bars 3, 11, 19 and 27. The section's last bars
    // are left out because the kick and the snare change there.
    song.drums.push_back(drum_track(hat(0.22, 6000.0, 207), 0.16f, 0.3f, bars, [](int bar) {
        return bar % 4 == 3 && !ends_section(bar) ? "..............x." : kEmptyBar.data();
    }));
    // Marks the start of each section: bars 0, 8, 16 and 24.
    song.drums.push_back(drum_track(crash(), 0.22f, -0.2f, bars, [](int bar) {
        return bar % kBarsPerSection == 0 ? "x..............." : kEmptyBar.data();
    }));
}

// ---- boss theme ------------------------------------------------------------------------------

void compose_boss_melody(Song& song) {
    // Unlike the main theme, one lead voice carries all 32 bars; the B section changes through the
    // added shadow.
    Track lead{{.voice = {.wave = Wave::Square, .attack = 0.003, .decay = 0.06, .punch = 0.4, .vibrato_depth = 0.2,
                          .vibrato_rate = 6.0, .vibrato_delay = 0.15, .lpf_cutoff = 4500.0},
                .gate = 0.9, .gain = 0.15f, .pan = 0.1f, .echo = 0.25f},
               {}};
    // From the B section on, a saw shadows the lead an octave down and the fight sounds heavier.
    Track shadow{{.voice = {.wave = Wave::Saw, .attack = 0.003, .decay = 0.06, .lpf_cutoff = 2000.0},
                  .gate = 0.9, .gain = 0.08f, .pan = -0.2f, .echo = 0.1f},
                 {}};

    const std::initializer_list<std::string_view> a_opening{
        "A5 - - - E5 - A5 -", "C6 - B5 - A5 - E5 -", "F5 - - - A5 - C6 -", "B5 - - - G#5 - E5 -",
        "A5 - - - E5 - A5 B5", "C6 - D6 - E6 - C6 -", "D6 - C6 - A5 - F5 -"};
    // Named because two tracks play it: the lead as written and the shadow 12 semitones lower.
    const std::initializer_list<std::string_view> b_section{
        "C6 - - - A5 - - -", "D6 - - - B5 - - -", "E6 - - - C6 - B5 -", "A5 - - - . . E5 -",
        "F5 - A5 - C6 - F6 -", "D6 - B5 - G5 - D6 -", "E6 - - - D6 - B5 -", "G#5 - B5 - D6 - E6 -"};

    add_bars(lead.notes, a_opening, 0);
    add_bars(lead.notes, {"E5 - G#5 - B5 - - -"}, 7);
    add_bars(lead.notes, {"A5 E5 A5 C6 B5 A5 E5 -", "C6 - B5 A5 G#5 A5 E5 -", "F5 A5 C6 - A5 F5 C6 -",
                          "B5 - G#5 - E5 - D5 -", "C5 - E5 - A5 - C6 -", "E6 - D6 C6 B5 - C6 -",
                          "D6 - F6 - E6 D6 C6 -", "B5 - - - - - . ."},
             8);
    add_bars(lead.notes, b_section, 16);
    // The shadow has no notes before bar 16.
    add_bars(shadow.notes, b_section, 16, -12);
    // The last bar climbs to the leading tone so the loop resolves onto the opening A.
    add_bars(lead.notes, a_opening, 24);
    add_bars(lead.notes, {"E5 - F5 - G#5 - B5 -"}, 31);
    add_bars(shadow.notes, a_opening, 24, -12);
    add_bars(shadow.notes, {"E5 - F5 - G#5 - B5 -"}, 31, -12);

    song.tracks.push_back(std::move(lead));
    song.tracks.push_back(std::move(shadow));
}

void compose_boss_backing(Song& song, const std::vector<Chord>& chords) {
    // The bass plays in each section. The stabs are limited to section 0, the pad to section 2,
    // and the arpeggio runs from section 1 to the end.
    Track bass{{.voice = {.wave = Wave::Saw, .attack = 0.002, .decay = 0.04, .punch = 0.5, .lpf_cutoff = 900.0,
                          .lpf_resonance = 0.3},
                .gate = 0.8, .gain = 0.35f},
               {}};
    Track stabs{{.voice = {.wave = Wave::Saw, .attack = 0.002, .decay = 0.05, .lpf_cutoff = 1800.0},
                 .gate = 0.9, .gain = 0.05f, .pan = -0.3f, .echo = 0.1f},
                {}};
    Track arp{{.voice = {.wave = Wave::Square, .attack = 0.002, .decay = 0.03, .duty = 0.125, .lpf_cutoff = 5000.0},
               .gate = 0.5, .gain = 0.05f, .pan = 0.35f, .echo = 0.2f},
              {}};
    Track pad{{.voice = {.wave = Wave::Saw, .attack = 0.2, .decay = 0.3, .lpf_cutoff = 1200.0},
               .gate = 0.98, .gain = 0.045f, .pan = -0.3f, .echo = 0.1f},
              {}};

    for (int bar = 0; bar < song.bars; ++bar) {
        const Chord c = chords[static_cast<std::size_t>(bar)];
        const int root = bass_root(c);
        const double start = bar_start(bar);
        const int section = section_of(bar);
        if (section == 2) {
            // B: straight eighths jumping to the octave on every off-beat, under a held chord.
            for (int step = 0; step < 8; ++step) {
                // In bar 16, an F chord with root 41, this alternates 41 and 53.
                bass.notes.push_back({start + kEighth * step, kEighth, root + (step % 2 == 1 ? 12 : 0), 1.0f});
            }
            // From 57 up, F is voiced as 57, 60, 65. The arpeggio below plays over this pad, since
            // section 2 also takes the else branch.
            add_chord(pad.notes, c, 57, start, kBeatsPerBar);
        } else {
            // A sections: a galloping eighth and two sixteenths on every beat.
            for (int beat = 0; beat < 4; ++beat) {
                // Only the last beat lifts its two sixteenths by an octave, which leads into the
                // next bar. For Am the root is 45 and they become 57.
                const int up = beat == 3 ? 12 : 0;
                const double at = start + beat;
                // The lengths 0.5, 0.25 and 0.25 fill the beat exactly, with the accent on its
                // first note.
                bass.notes.push_back({at, kEighth, root, 1.0f});
                bass.notes.push_back({at + 0.5, kSixteenth, root + up, 0.8f});
                bass.notes.push_back({at + 0.75, kSixteenth, root + up, 0.8f});
            }
        }
        if (section == 0) {
            // Power-chord stabs on a 3-3-2 pulse pushing against the straight bass.
            for (double at : {0.0, 0.75, 1.5, 2.5, 3.25}) {
                // Root, fifth and octave without a third, so major and minor chords are built
                // alike here: Am gives 57, 64, 69.
                for (int midi : {root + 12, root + 19, root + 24}) {
                    stabs.notes.push_back({start + at, kSixteenth, midi, 1.0f});
                }
            }
        } else {
            // Climbs four times in a bar and turns back only at the end. Am begins 69, 72, 76, 81.
            add_arpeggio(arp.notes, c, bar, 69, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 2, 1, 2, 1});
        }
    }
    song.tracks.push_back(std::move(bass));
    song.tracks.push_back(std::move(stabs));
    song.tracks.push_back(std::move(arp));
    song.tracks.push_back(std::move(pad));
}

void compose_boss_drums(Song& song) {
    const int bars = song.bars;
    // Sections 1 and 3 end in a tom fill, sections 0 and 2 in a snare roll.
    auto tom_fill = [](int bar) { return ends_section(bar) && section_of(bar) % 2 == 1; };
    // Section 2 breaks the steady four beats: its kicks fall at 0, 0.75, 1.5, 2.5 and 3. Section
    // ends are tested first and override this too.
    song.drums.push_back(drum_track(kick(), 0.9f, 0.0f, bars, [](int bar) {
        if (ends_section(bar)) return "x...x...x.x.x.x.";
        switch (section_of(bar)) {
            case 0: return "x...x...x...x...";
            case 2: return "x..x..x...x.x...";
            default: return "x...x...x...x.x.";
        }
    }));
    // The tom fill is tested first because such a bar also ends a section. The snare then hits
    // once and leaves the second half to the toms. Capturing by reference works because drum_track
    // calls the lambda before it returns.
    song.drums.push_back(drum_track(snare(), 0.55f, 0.05f, bars, [&](int bar) {
        if (tom_fill(bar)) return "....x...........";
        return ends_section(bar) ? "....x...oooxoxxx" : "....x.......x...";
    }));
    song.drums.push_back(drum_track(hat(0.035, 7000.0, 208), 0.2f, 0.3f, bars, [](int bar) {
        return section_of(bar) == 0 ? "x.x.x.x.x.x.x.x." : "xoxoxoxoxoxoxoxo";
    }));
    // The ringing hat marks the four half beats throughout section 2 and is silent elsewhere.
    song.drums.push_back(drum_track(hat(0.2, 6000.0, 209), 0.14f, 0.3f, bars, [](int bar) {
        return section_of(bar) == 2 ? "..x...x...x...x." : kEmptyBar.data();
    }));
    // The higher tom opens the fill at beats 2 and 2.5 of bars 15 and 31, panned to the right.
    song.drums.push_back(drum_track(tom(220.0), 0.5f, 0.25f, bars, [&](int bar) {
        return tom_fill(bar) ? "........x.x....." : kEmptyBar.data();
    }));
    // The lower tom answers at 3, 3.5 and 3.75 from the left, so the fill falls in pitch and
    // crosses the stereo field.
    song.drums.push_back(drum_track(tom(140.0), 0.55f, -0.25f, bars, [&](int bar) {
        return tom_fill(bar) ? "............x.xx" : kEmptyBar.data();
    }));
    song.drums.push_back(drum_track(crash(), 0.22f, -0.2f, bars, [](int bar) {
        return bar % kBarsPerSection == 0 ? "x..............." : kEmptyBar.data();
    }));
}

}  // namespace

Song main_theme() {
    // 32 bars of 4 beats at 128 bpm last 60 seconds, and the echo of 0.75 beat comes about 0.35
    // seconds later.
    Song song{.bpm = 128.0, .bars = 32, .echo_beats = 0.75, .echo_feedback = 0.3f, .echo_level = 0.6f};
    const std::vector<Chord> chords = progression({
        "C", "Am", "F", "G", "C", "Am", "F", "G",    // A
        "C", "Am", "F", "G", "C", "Am", "F", "G",    // A'
        "F", "G", "Em", "Am", "F", "G", "Dm", "G",   // B
        "C", "Am", "F", "G", "C", "Am", "F", "G"});  // A''
    // Has to run before the backing, which indexes the chords by bar without a bounds check.
    check_length(song, chords);
    compose_main_melody(song);
    compose_main_backing(song, chords);
    compose_main_drums(song);
    return song;
}

Song boss_theme() {
    // At 150 bpm the loop lasts 51.2 seconds and the echo delay is 0.3 seconds.
    Song song{.bpm = 150.0, .bars = 32, .echo_beats = 0.75, .echo_feedback = 0.35f, .echo_level = 0.5f};
    // E is major here, so its third is G sharp, the note the melody plays over it in bar 3.
    // Writing "Em" would make the two clash.
    const std::vector<Chord> chords = progression({
        "Am", "Am", "F", "E", "Am", "Am", "Dm", "E",  // A
        "Am", "Am", "F", "E", "Am", "Am", "Dm", "E",  // A'
        "F", "G", "Am", "Am", "F", "G", "E", "E",     // B
        "Am", "Am", "F", "E", "Am", "Am", "Dm", "E"});  // A''
    check_length(song, chords);
    compose_boss_melody(song);
    compose_boss_backing(song, chords);
    compose_boss_drums(song);
    return song;
}

}  // namespace upshot::sfxgen
