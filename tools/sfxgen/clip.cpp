/*
 * Edits sample buffers in place and measures them. Times in seconds go through samples_for, so mix
 * offsets, fades and the kept tail round alike. normalize and trim_tail both start from peak_of,
 * which makes their results relative to the loudest sample.
 */
#include "clip.h"

#include <algorithm>
#include <cmath>

namespace upshot::sfxgen {

std::size_t samples_for(double seconds) {
    // Written as a negation so that NaN gives 0 as well.
    if (!(seconds > 0.0)) return 0;
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

void mix_into(Clip& dst, const Clip& src, double at, float gain) {
    const std::size_t start = samples_for(at);
    // Must come before the data pointer is taken, because growing can move the buffer.
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    float* const out = dst.data() + start;
    const float* const in = src.data();
    for (std::size_t i = 0; i < src.size(); ++i) out[i] += in[i] * gain;
}

float peak_of(const std::vector<float>& samples) {
    float peak = 0.0f;
    const float* const data = samples.data();
    for (std::size_t i = 0; i < samples.size(); ++i) peak = std::max(peak, std::fabs(data[i]));
    return peak;
}

void normalize(std::vector<float>& samples, float peak) {
    const float current = peak_of(samples);
    // Near silence is left alone; dividing by it would give a huge or infinite gain.
    if (current <= 1e-9f) return;
    const float gain = peak / current;
    float* const data = samples.data();
    for (std::size_t i = 0; i < samples.size(); ++i) data[i] *= gain;
}

void fade_edges(Clip& clip, double fade_in, double fade_out) {
    const std::size_t n = clip.size();
    // Capped at the clip's length. In a short clip the two fades overlap and their gains multiply.
    const std::size_t in = std::min(samples_for(fade_in), n);
    const std::size_t out = std::min(samples_for(fade_out), n);
    for (std::size_t i = 0; i < in; ++i) clip[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) {
        clip[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

void remove_dc(Clip& clip) {
    // A one-pole blocker around 10 Hz: low enough to leave rumbles alone.
    constexpr float kPole = 0.9985f;
    float previous_in = 0.0f;
    float previous_out = 0.0f;
    for (float& s : clip) {
        // A constant input of 1 gives 1, then 0.9985, and decays towards 0.
        const float out = s - previous_in + kPole * previous_out;
        previous_in = s;
        previous_out = out;
        s = out;
    }
}

void trim_tail(Clip& clip, float threshold) {
    // For a silent clip this is 0, and the strict comparison then trims nothing.
    const float limit = peak_of(clip) * threshold;
    std::size_t end = clip.size();
    while (end > 0 && std::fabs(clip[end - 1]) < limit) --end;
    // Keep a few milliseconds past the last loud sample for the fade-out to work on.
    clip.resize(std::min(clip.size(), end + samples_for(0.01)));
}

}  // namespace upshot::sfxgen
