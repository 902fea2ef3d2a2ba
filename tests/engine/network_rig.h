// One channel's network block of each record and its two ring buffers, sized exactly
// (2 * length floats each), for driving the network step tick by tick.
#pragma once

#include <cstdint>
#include <vector>

#include "spring_network.h"

namespace network_test {

struct NetworkRig {
    NetworkRig(int32_t coupling_length, int32_t loop_length)
        : coupling(2 * static_cast<size_t>(coupling_length), 0.0f), loop(2 * static_cast<size_t>(loop_length), 0.0f) {
        state.coupling_last = coupling_length - 1;
        state.loop_last = loop_length - 1;
    }

    float Step(float y) { return gs::SpringNetworkStep(params, state, coupling.data(), loop.data(), y); }

    int32_t coupling_length() const { return state.coupling_last + 1; }
    int32_t loop_length() const { return state.loop_last + 1; }
    // Ring B of a pair starts right after ring A.
    float* coupling_b() { return coupling.data() + coupling_length(); }
    float* loop_b() { return loop.data() + loop_length(); }

    GuitarSpringNetworkParams params{};
    GuitarSpringNetworkState state{};
    std::vector<float> coupling, loop;
};

} // namespace network_test
