// An example network whose response is known by hand: an excitation enters loop ring A,
// crosses into coupling ring A, reaches path B and the output, and recirculates through
// loop ring B, halving every second tick. Every value it produces is exact in single
// precision.
#pragma once

#include <array>

#include "guitar_spring/guitar_spring.h"

namespace network_test {

inline constexpr BiquadCoeffs kPassThrough{0.0f, 1.0f, 0.0f, 0.0f, 0.0f}; // b2 b0 b1 a2 a1

// Rings of four entries each, all memories, rings and write indices zero at the start.
inline constexpr int32_t kExampleRingLength = 4;

inline void SetExampleNetwork(GuitarSpringNetworkParams& p) {
    p.loop_delay_a = 1;
    p.loop_delay_b = 2;
    p.coupling_delay_a = 1;
    p.coupling_delay_b = 1;
    p.loop_weight = 0.5f;
    p.junction_gain = 0.25f;
    p.b_from_coupling_a = 1.0f;
    p.a_from_coupling_a = 0.0f;
    p.a_from_coupling_b = 0.0f;
    p.b_from_coupling_b = 0.0f;
    p.excitation_gain = 1.0f;
    p.loop_feedback_a = 0.0f;
    p.loop_feedback_b = 1.0f;
    p.loop_filter_a = kPassThrough;
    p.loop_filter_b = kPassThrough;
    p.output_filter = kPassThrough;
}

// w at ticks 0 to 8 for y = 1 at tick 0 and 0 afterwards.
inline constexpr std::array<float, 9> kExampleOutput{0.0f, 0.0f,     1.125f, 0.0f,    0.5625f,
                                                           0.0f, 0.28125f, 0.0f,   0.140625f};

} // namespace network_test
