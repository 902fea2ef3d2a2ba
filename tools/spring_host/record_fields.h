// Where one channel's groups lie in the two records, and the thirteen storage elements in
// their order, so that code over channels and elements is written once.
#pragma once

#include <array>
#include <cstdint>

#include "guitar_spring/guitar_spring.h"

namespace spring_host {

struct ChannelFields {
    GuitarSpringTapsParams GuitarSpringParams::*taps;
    GuitarSpringNetworkParams GuitarSpringParams::*network;
    GuitarSpringRateMixParams GuitarSpringParams::*rate_mix;
    GuitarSpringLengthParams GuitarSpringParams::*lengths;
    GuitarSpringDecimatorState GuitarSpringState::*decimator;
    GuitarSpringNetworkState GuitarSpringState::*network_state;
    GuitarSpringWetState GuitarSpringState::*wet;
};

inline constexpr ChannelFields kChannelFields[2] = {
    {&GuitarSpringParams::taps_ch0, &GuitarSpringParams::network_ch0, &GuitarSpringParams::rate_mix_ch0,
     &GuitarSpringParams::lengths_ch0, &GuitarSpringState::decimator_ch0, &GuitarSpringState::network_ch0,
     &GuitarSpringState::wet_ch0},
    {&GuitarSpringParams::taps_ch1, &GuitarSpringParams::network_ch1, &GuitarSpringParams::rate_mix_ch1,
     &GuitarSpringParams::lengths_ch1, &GuitarSpringState::decimator_ch1, &GuitarSpringState::network_ch1,
     &GuitarSpringState::wet_ch1},
};

inline constexpr int kBufferElements = 13;

// Element numbers: three shared, then five per channel.
enum SharedElement { kPrototypeElement = 0, kLowRateFirElement = 1, kWetRingsElement = 2 };
enum ChannelElement { kInputRing = 0, kLowInRing, kLowOutRing, kCouplingRings, kLoopRings, kElementsPerChannel };
constexpr int ChannelElementIndex(int channel, ChannelElement e) { return 3 + kElementsPerChannel * channel + e; }

// The elements of `buffers` by number (const or not, after `Buffers`).
template <class Buffers>
auto BufferElements(Buffers& b) {
    return std::array{&b.prototype_coeffs,          &b.low_rate_fir_coeffs,        &b.wet_rings,
                      &b.channel[0].input_ring,     &b.channel[0].low_in_ring,     &b.channel[0].low_out_ring,
                      &b.channel[0].coupling_rings, &b.channel[0].loop_rings,      &b.channel[1].input_ring,
                      &b.channel[1].low_in_ring,    &b.channel[1].low_out_ring,    &b.channel[1].coupling_rings,
                      &b.channel[1].loop_rings};
}

} // namespace spring_host
