#pragma once

#include <cstddef>
#include <vector>

namespace upshot::sfxgen {

inline constexpr int kSampleRate = 44100;

/// Mono samples at kSampleRate, nominally in [-1, 1].
using Clip = std::vector<float>;

/// Number of samples in `seconds` of audio, rounded to the nearest sample.
std::size_t samples_for(double seconds);

/// Adds `src` scaled by `gain` into `dst` starting `at` seconds in; `dst` grows as needed.
void mix_into(Clip& dst, const Clip& src, double at, float gain = 1.0f);

/// Largest absolute sample value; 0 for an empty clip.
float peak_of(const std::vector<float>& samples);

/// Scales the samples so that their largest magnitude is `peak` (linear). Silence stays silent.
void normalize(std::vector<float>& samples, float peak);

/// Linear fades at both ends (seconds) so the clip starts and ends at silence without a click.
void fade_edges(Clip& clip, double fade_in, double fade_out);

/// Removes a constant offset, which would otherwise turn into a thump when the sound starts.
void remove_dc(Clip& clip);

/// Drops trailing samples quieter than `threshold` relative to the peak (a quiet tail is wasted).
void trim_tail(Clip& clip, float threshold);

}  // namespace upshot::sfxgen
