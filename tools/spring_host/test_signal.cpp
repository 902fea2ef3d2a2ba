#include "test_signal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace spring_host {

namespace {

constexpr double kPitchHz = 196.0; // open G string
constexpr float kPeak = 0.5f;      // headroom for the wet signal added to it
constexpr float kStringLoss = 0.996f;
constexpr double kFadeSeconds = 0.02;

// A fixed linear congruential sequence: the same noise, and so the same file, every run.
float NextNoise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

} // namespace

std::vector<float> PluckedBurst(int sample_rate) {
    // Karplus-Strong: a noise-filled delay line of one period, averaged as it recirculates.
    std::vector<float> string(std::max<size_t>(2, std::lround(sample_rate / kPitchHz)));
    uint32_t seed = 12345;
    for (float& s : string) s = kPeak * NextNoise(seed);

    const size_t pluck = static_cast<size_t>(kPluckSeconds * sample_rate);
    const size_t fade = static_cast<size_t>(kFadeSeconds * sample_rate);
    std::vector<float> out(pluck, 0.0f);
    for (size_t i = 0; i < pluck; ++i) {
        const size_t k = i % string.size();
        const float next = string[(k + 1) % string.size()];
        const float sample = string[k];
        string[k] = kStringLoss * 0.5f * (sample + next);
        const float fade_gain = i + fade >= pluck ? float(pluck - i) / float(fade + 1) : 1.0f;
        out[i] = sample * fade_gain;
    }
    return out;
}

int64_t MemorySource::Read(void* interleaved, int64_t frames) {
    const size_t n = std::min(samples_.size() - next_, static_cast<size_t>(frames));
    std::memcpy(interleaved, samples_.data() + next_, n * sizeof(float));
    next_ += n;
    return static_cast<int64_t>(n);
}

} // namespace spring_host
