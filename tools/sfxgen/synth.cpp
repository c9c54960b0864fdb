/*
 * Turns one set of voice parameters into mono samples, one at a time. For each sample the loop
 * derives the pitch from elapsed time, advances an oscillator phase, shapes a waveform from it,
 * runs the optional low-pass and then high-pass, and finally scales by envelope, tremolo and
 * volume. Envelope and pitch are pure functions of time, so only the phase, the held noise value
 * and the filter memories carry over between samples, and they must be updated in order.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "random.h"

namespace upshot::sfxgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDt = 1.0 / kSampleRate;
// Noise picks a fresh value this many times per oscillator period, so its "pitch" can slide too.
constexpr int kNoiseStepsPerPeriod = 32;
// Filter coefficients are refreshed this often while a cutoff sweeps; per sample would be wasted.
constexpr std::size_t kFilterUpdateInterval = 16;

/// Band-limited step correction: removes most of the aliasing a naive square or saw would have.
double poly_blep(double t, double dt) {
    // Just after the edge the correction climbs from -1 to 0; just before it, the branch below
    // climbs from 0 to 1. Callers add it at a rising step and subtract it at a falling one.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// Trapezoidal state-variable low-pass: stays stable and smooth while its cutoff moves.
class LowPass {
public:
    void set(double cutoff, double resonance) {
        // The upper limit keeps the tangent below finite, since it blows up at half the sample
        // rate.
        const double fc = std::clamp(cutoff, 20.0, 0.45 * kSampleRate);
        const double g = std::tan(3.141592653589793 * fc / kSampleRate);
        // Damping falls as resonance rises: 0 gives 1.4142, 0.95 about 0.07. The floor keeps it
        // positive so the filter cannot self-oscillate.
        const double k = std::max(0.05, 1.4142 * (1.0 - resonance));
        a1_ = 1.0 / (1.0 + g * (g + k));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }

    double process(double x) {
        const double v3 = x - ic2_;
        const double v1 = a1_ * ic1_ + a2_ * v3;
        const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return v2;
    }

private:
    // With these starting coefficients process() outputs only zeros, so set() must run first. It
    // leaves the memories below alone, which lets a sweep continue without a jump.
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

double envelope(const VoiceParams& p, double t) {
    const double peak = 1.0 + p.punch;
    if (t < p.attack) return peak * t / p.attack;
    t -= p.attack;
    if (t < p.sustain) return 1.0 + p.punch * (1.0 - t / p.sustain);
    t -= p.sustain;
    if (p.decay <= 0.0 || t >= p.decay) return 0.0;
    // Without a sustain the punch has had no time to fade, so decay starts from the attack's peak
    // instead of dropping abruptly to 1.
    const double level = p.sustain > 0.0 ? 1.0 : peak;
    const double x = 1.0 - t / p.decay;
    if (p.decay_curve == 1.0) return level * x;
    if (p.decay_curve == 2.0) return level * x * x;
    return level * std::pow(x, p.decay_curve);
}

double pitch_offset(const VoiceParams& p, double t) {
    double semitones = 12.0 * (p.slide * t + 0.5 * p.slide_accel * t * t);
    if (!p.arpeggio.empty() && p.arp_step > 0.0) {
        auto index = static_cast<std::size_t>(t / p.arp_step);
        // With offsets {0, 4, 7} and a step of 0.05, t = 0.16 gives index 3: looping wraps to 0,
        // holding stays on 7.
        index = p.arp_loop ? index % p.arpeggio.size() : std::min(index, p.arpeggio.size() - 1);
        semitones += p.arpeggio[index];
    }
    if (p.vibrato_depth != 0.0) {
        const double fade_in = p.vibrato_delay > 0.0 ? std::min(1.0, t / p.vibrato_delay) : 1.0;
        semitones += p.vibrato_depth * fade_in * std::sin(kTwoPi * p.vibrato_rate * t);
    }
    return semitones;
}

// Must cover every source of motion in pitch_offset; one left out here would be ignored, because
// render_voice then keeps its initial frequency.
bool pitch_moves(const VoiceParams& p) {
    return p.slide != 0.0 || p.slide_accel != 0.0 || p.vibrato_depth != 0.0 ||
           (!p.arpeggio.empty() && p.arp_step > 0.0);
}

}  // namespace

double voice_length(const VoiceParams& p) {
    return std::max(0.0, p.attack) + std::max(0.0, p.sustain) + std::max(0.0, p.decay);
}

double midi_to_hz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

Clip render_voice(const VoiceParams& p, std::uint32_t seed) {
    Clip out(samples_for(voice_length(p)));
    Random rng(seed);
    const bool moving = pitch_moves(p);
    double freq = std::clamp(p.freq, p.freq_min, p.freq_max);
    double phase = 0.0;
    float noise = rng.bipolar();
    int noise_step = 0;

    LowPass lpf;
    const bool use_lpf = p.lpf_cutoff > 0.0;
    if (use_lpf) lpf.set(p.lpf_cutoff, p.lpf_resonance);
    const bool use_hpf = p.hpf_cutoff > 0.0;
    const double hpf_a = use_hpf ? 1.0 / (1.0 + kTwoPi * p.hpf_cutoff * kDt) : 0.0;
    double hpf_in = 0.0, hpf_out = 0.0;

    float* const samples = out.data();  // unchecked: this loop is the hot path of every sound
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) * kDt;
        if (moving) freq = std::clamp(p.freq * std::exp2(pitch_offset(p, t) / 12.0), p.freq_min, p.freq_max);
        // Capping at half a period per sample also means a single subtraction is enough to bring
        // the phase back below 1.
        const double inc = std::min(freq * kDt, 0.5);
        phase += inc;
        const bool wrapped = phase >= 1.0;
        if (wrapped) phase -= 1.0;

        double v = 0.0;
        switch (p.wave) {
            case Wave::Square: {
                const double duty = std::clamp(p.duty + p.duty_sweep * t, 0.02, 0.98);
                v = phase < duty ? 1.0 : -1.0;
                v += poly_blep(phase, inc);
                // The falling edge sits at duty, so the phase is shifted to read 0 there.
                v -= poly_blep(std::fmod(phase + 1.0 - duty, 1.0), inc);
                break;
            }
            case Wave::Saw: v = 2.0 * phase - 1.0 - poly_blep(phase, inc); break;
            case Wave::Triangle: v = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Noise: {
                const int step = static_cast<int>(phase * kNoiseStepsPerPeriod);
                if (step != noise_step || wrapped || inc * kNoiseStepsPerPeriod >= 1.0) {
                    noise = rng.bipolar();
                    noise_step = step;
                }
                v = noise;
                break;
            }
        }

        if (use_lpf) {
            if (p.lpf_sweep != 0.0 && i % kFilterUpdateInterval == 0) {
                lpf.set(p.lpf_cutoff * std::exp2(p.lpf_sweep * t), p.lpf_resonance);
            }
            v = lpf.process(v);
        }
        if (use_hpf) {
            // A constant input makes the difference zero, so the output shrinks by hpf_a each
            // sample and any offset dies away.
            const double y = hpf_a * (hpf_out + v - hpf_in);
            hpf_in = v;
            hpf_out = y;
            v = y;
        }

        double level = envelope(p, t);
        if (p.tremolo_depth > 0.0) {
            // The gain swings between 1 - depth and 1; a depth of 0.4 starts at 0.8 and ranges
            // from 0.6 to 1.
            level *= 1.0 - p.tremolo_depth * (0.5 + 0.5 * std::sin(kTwoPi * p.tremolo_rate * t));
        }
        samples[i] = static_cast<float>(v * level * p.volume);
    }
    return out;
}

}  // namespace upshot::sfxgen
