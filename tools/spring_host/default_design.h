// The built-in parameter set: a spring-reverb voicing computed for the file's sample
// rate. The host designs every table and coefficient; the library computes none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "guitar_spring/params.h"

namespace spring_host {

// The few knobs a user gets.
struct SpringVoicing {
    float wet_level = 0.5f; // 0..4, weight of the reverb beside the unchanged dry signal
    float decay = 0.7f;     // 0..1, loop feedback from none (shortest tail) to the longest stable tail
    int32_t rate_factor = 4; // decimation factor of the spring network, a power of two 1..512
};

// The rate factor that keeps the network's rate near 11025 Hz (44.1 kHz over 4) whatever
// the file's rate: the power of two within 1..512 nearest, in octaves, to
// sample_rate / 11025.
int32_t RateFactorFor(double sample_rate);

// Why a voicing cannot be designed, or nothing when it can.
std::optional<std::string> VoicingError(const SpringVoicing& voicing);

// One channel's network and mix; delays count low-rate ticks, the wet delay frames.
struct ChannelDesign {
    int32_t coupling_ring_entries;
    int32_t loop_ring_entries;
    int32_t wet_ring_entries;
    GuitarSpringNetworkParams network; // unread words 0
    int32_t wet_delay;
    float dry_gain;
    float wet_gain;
    float rate8_gain;
};

struct SpringDesign {
    int32_t rate_factor;
    int32_t taps_per_phase;
    std::vector<float> prototype;    // taps_per_phase * rate_factor taps, decimator and interpolator
    std::vector<float> low_rate_fir; // the excitation filter at the low rate
    ChannelDesign channel[2];        // channel 1's delays differ, so mono to stereo comes out wide
};

// Throws std::invalid_argument for a voicing that VoicingError rejects or a rate below 1 Hz.
SpringDesign DesignSpring(double sample_rate, const SpringVoicing& voicing);

} // namespace spring_host
