#include "music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace upshot::sfxgen {
namespace {

constexpr double kHalfPi = 1.5707963267948966;

/// The loop's three mix buses, each `frames` long.
struct Buses {
    std::vector<float> left;
    std::vector<float> right;
    std::vector<float> send;  // mono feed of the echo
};

/// Adds a clip at `start`, wrapping past the loop's end back to its beginning.
void add_wrapped(Buses& buses, const Clip& clip, std::size_t start, float gain, float pan, float echo) {
    const std::size_t frames = buses.left.size();
    // Constant-power panning keeps a voice equally loud wherever it sits.
    const double angle = (std::clamp(static_cast<double>(pan), -1.0, 1.0) + 1.0) * 0.5 * kHalfPi;
    const auto left_gain = static_cast<float>(std::cos(angle) * gain);
    const auto right_gain = static_cast<float>(std::sin(angle) * gain);
    const float send_gain = gain * echo;
    // Raw pointers and contiguous runs: this loop carries every note of a song, and checked
    // iterators would make debug builds crawl.
    float* const left = buses.left.data();
    float* const right = buses.right.data();
    float* const send = buses.send.data();
    const float* source = clip.data();
    std::size_t remaining = clip.size();
    std::size_t index = start % frames;
    while (remaining > 0) {
        const std::size_t run = std::min(remaining, frames - index);
        for (std::size_t i = 0; i < run; ++i) {
            left[index + i] += source[i] * left_gain;
            right[index + i] += source[i] * right_gain;
        }
        if (send_gain != 0.0f) {
            for (std::size_t i = 0; i < run; ++i) send[index + i] += source[i] * send_gain;
        }
        source += run;
        remaining -= run;
        index = 0;
    }
}

std::size_t frame_at(const Song& song, double beat) { return samples_for(beat * 60.0 / song.bpm); }

void render_track(const Song& song, const Track& track, Buses& buses) {
    // Many notes repeat exactly (same pitch, length and velocity), so each is synthesized once.
    std::map<std::tuple<int, std::size_t, int>, Clip> cache;
    const Instrument& ins = track.instrument;
    for (const Note& note : track.notes) {
        const double held = note.beats * 60.0 / song.bpm * ins.gate;
        const int velocity = static_cast<int>(std::lround(note.velocity * 1000.0f));
        const auto key = std::make_tuple(note.midi, samples_for(held), velocity);
        auto found = cache.find(key);
        if (found == cache.end()) {
            VoiceParams voice = ins.voice;
            voice.freq = midi_to_hz(note.midi);
            voice.sustain = std::max(0.0, held - voice.attack);
            voice.volume *= note.velocity;
            found = cache.emplace(key, render_voice(voice, static_cast<std::uint32_t>(note.midi + 1))).first;
        }
        add_wrapped(buses, found->second, frame_at(song, note.beat), ins.gain, ins.pan, ins.echo);
    }
}

/// Ping-pong echo over the send bus, run for two laps of the loop: the first lap only fills the delay
/// lines, so the second one starts with the echoes of the loop's own end already sounding.
void add_echo(const Song& song, Buses& buses) {
    const std::size_t frames = buses.left.size();
    const std::size_t delay = std::max<std::size_t>(1, frame_at(song, song.echo_beats));
    std::vector<float> line_left_buffer(delay, 0.0f);
    std::vector<float> line_right_buffer(delay, 0.0f);
    float* const line_left = line_left_buffer.data();
    float* const line_right = line_right_buffer.data();
    float* const left = buses.left.data();
    float* const right = buses.right.data();
    const float* const send = buses.send.data();
    std::size_t cursor = 0;
    for (int lap = 0; lap < 2; ++lap) {
        const float level = lap == 1 ? song.echo_level : 0.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            const float out_left = line_left[cursor];
            const float out_right = line_right[cursor];
            line_left[cursor] = send[i] + song.echo_feedback * out_right;
            line_right[cursor] = song.echo_feedback * out_left;
            if (++cursor == delay) cursor = 0;
            left[i] += out_left * level;
            right[i] += out_right * level;
        }
    }
}

}  // namespace

std::size_t loop_frames(const Song& song) { return std::max<std::size_t>(1, frame_at(song, song.bars * 4.0)); }

std::vector<float> render_loop(const Song& song, float peak) {
    const std::size_t frames = loop_frames(song);
    Buses buses{std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
    for (const Track& track : song.tracks) render_track(song, track, buses);
    for (const DrumTrack& drum : song.drums) {
        for (const Hit& hit : drum.hits) {
            add_wrapped(buses, drum.sound, frame_at(song, hit.beat), drum.gain * hit.velocity, drum.pan, drum.echo);
        }
    }
    add_echo(song, buses);

    std::vector<float> stereo(frames * 2);
    float* const out = stereo.data();
    const float* const left = buses.left.data();
    const float* const right = buses.right.data();
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    normalize(stereo, peak);
    return stereo;
}

}  // namespace upshot::sfxgen
