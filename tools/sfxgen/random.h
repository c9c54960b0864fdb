#pragma once

#include <cstdint>

namespace upshot::sfxgen {

/// A tiny xorshift generator. The standard distributions differ between library vendors, and the
/// generated files must come out bit-identical on every build machine, so noise uses this instead.
class Random {
public:
    /// Seeds the generator; a zero seed is replaced because xorshift would stay at zero forever.
    explicit Random(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}

    /// Next raw 32-bit value.
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    /// Uniform float in [-1, 1).
    float bipolar() { return static_cast<float>(next() >> 8) * (2.0f / 16777216.0f) - 1.0f; }

    /// Uniform float in [0, 1).
    float unit() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

private:
    std::uint32_t state_;
};

}  // namespace upshot::sfxgen
