// One channel's view of the host records. Channel 1's groups are the named channel-1
// copies, which the public headers pin at the fixed distances after channel 0's.
#pragma once

#include "guitar_spring/guitar_spring.h"

namespace gs {

struct Records {
    const GuitarSpringParams* params;
    GuitarSpringState* state;
    const GuitarSpringBuffers* buffers;
};

template <int C>
struct ChannelRecords {
    static_assert(C == 0 || C == 1);
    const Records& r;

    const GuitarSpringTapsParams& taps() const {
        if constexpr (C == 0) return r.params->taps_ch0; else return r.params->taps_ch1;
    }
    const GuitarSpringNetworkParams& network_params() const {
        if constexpr (C == 0) return r.params->network_ch0; else return r.params->network_ch1;
    }
    const GuitarSpringRateMixParams& rate_mix() const {
        if constexpr (C == 0) return r.params->rate_mix_ch0; else return r.params->rate_mix_ch1;
    }
    const GuitarSpringLengthParams& lengths() const {
        if constexpr (C == 0) return r.params->lengths_ch0; else return r.params->lengths_ch1;
    }
    GuitarSpringDecimatorState& decimator() const {
        if constexpr (C == 0) return r.state->decimator_ch0; else return r.state->decimator_ch1;
    }
    GuitarSpringNetworkState& network_state() const {
        if constexpr (C == 0) return r.state->network_ch0; else return r.state->network_ch1;
    }
    GuitarSpringWetState& wet() const {
        if constexpr (C == 0) return r.state->wet_ch0; else return r.state->wet_ch1;
    }
    int32_t& tick_flag() const {
        if constexpr (C == 0) return r.state->tick_flag_ch0; else return r.state->tick_flag_ch1;
    }
    const GuitarSpringChannelBuffers& storage() const { return r.buffers->channel[C]; }
    const float* prototype_coeffs() const { return r.buffers->prototype_coeffs.data; }
    const float* low_rate_fir_coeffs() const { return r.buffers->low_rate_fir_coeffs.data; }

    // Channel 0's wet ring starts the shared storage; channel 1's starts right after a
    // ring of its own length, so it is placed by its own wet_last.
    float* wet_ring() const {
        float* base = r.buffers->wet_rings.data;
        if constexpr (C == 0) return base; else return base + wet().wet_last + 1;
    }
};

} // namespace gs
