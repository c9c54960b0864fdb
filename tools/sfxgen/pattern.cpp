/*
 * Parses compact text into notes and drum hits on the beat grid. The two add functions append to
 * the caller's list, place each entry by its step number and return the step count, which lets a
 * caller check a bar's length. Bad text throws through reject, and entries appended before the
 * fault stay in the list.
 */
#include "pattern.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace upshot::sfxgen {
namespace {

constexpr float kSoftHit = 0.55f;

[[noreturn]] void reject(std::string_view what, std::string_view text) {
    throw std::invalid_argument(std::string(what) + " \"" + std::string(text) + "\"");
}

}  // namespace

int parse_note(std::string_view name) {
    static constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') reject("not a note name:", name);
    int semitone = kSemitones[name[0] - 'A'];
    std::size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') {
        semitone += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Exactly one octave digit must remain. The length test comes first, so "C#" is rejected
    // without reading past its end.
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') reject("not a note name:", name);
    // "F#5" gives 12 * 6 + 6 = 78.
    return 12 * (name[pos] - '0' + 1) + semitone;
}

int add_melody(std::vector<Note>& notes, std::string_view text, double start_beat, double step_beats,
                int transpose, float velocity) {
    bool holding = false;  // a "-" only extends a note of this melody, never one from before it
    int steps = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        // The last token has no space after it; min turns npos into the text's end.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view token = text.substr(pos, end - pos);
        pos = end;
        if (token == ".") {
            // "C4 . -" is therefore rejected.
            holding = false;
        } else if (token == "-") {
            if (!holding) reject("hold without a note in", text);
            // With half-beat steps, "G5 - -" becomes one note of 1.5 beats.
            notes.back().beats += step_beats;
        } else {
            notes.push_back({start_beat + step_beats * steps, step_beats, parse_note(token) + transpose, velocity});
            holding = true;
        }
        ++steps;
    }
    return steps;
}

int add_hits(std::vector<Hit>& hits, std::string_view text, double start_beat, double step_beats) {
    int steps = 0;
    for (char c : text) {
        // Skipped before the step is counted, so spacing does not move hits.
        if (c == ' ') continue;
        const double beat = start_beat + step_beats * steps;
        if (c == 'x') hits.push_back({beat, 1.0f});
        else if (c == 'o') hits.push_back({beat, kSoftHit});
        else if (c != '.') reject("unknown drum step in", text);
        ++steps;
    }
    return steps;
}

}  // namespace upshot::sfxgen
