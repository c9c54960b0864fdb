#pragma once

#include <filesystem>
#include <vector>

namespace upshot::sfxgen {

/// Writes 16-bit PCM WAV at kSampleRate. `samples` are floats in [-1, 1] (clamped beyond),
/// interleaved when `channels` is 2. The file is written beside its target and renamed into place,
/// so a failed run never leaves a truncated sound for the game to load.
/// Throws std::runtime_error naming the file when it cannot be written.
void write_wav(const std::filesystem::path& path, const std::vector<float>& samples, int channels);

}  // namespace upshot::sfxgen
