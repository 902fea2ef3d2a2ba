// The recirculating part of the wet path, run once per low-rate tick of a channel.
#pragma once

#include "guitar_spring/guitar_spring.h"
#include "rings.h"

namespace gs {

// Direct form I; no denormal offset, clamp or saturation.
inline float BiquadStep(const BiquadCoeffs& k, BiquadState& s, float in) {
    const float out = k.b0 * in + k.b1 * s.x1 + k.b2 * s.x2 - k.a1 * s.y1 - k.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = in;
    s.y2 = s.y1;
    s.y1 = out;
    return out;
}

// Takes the low-rate FIR output y and returns w, the output filter's sample. Rings A and B
// of a pair share one buffer (B right after A) and one write index.
inline float SpringNetworkStep(const GuitarSpringNetworkParams& p, GuitarSpringNetworkState& s,
                               float* coupling_rings, float* loop_rings, float y) {
    const int32_t loop_last = s.loop_last;
    const int32_t loop_write = s.loop_write;
    const int32_t coupling_last = s.coupling_last;
    const int32_t coupling_write = s.coupling_write;
    float* const loop_a = loop_rings;
    float* const loop_b = loop_rings + loop_last + 1;
    float* const coupling_a = coupling_rings;
    float* const coupling_b = coupling_rings + coupling_last + 1;

    // Every read sees the rings as they were before this tick's writes.
    const float s_a = loop_a[ReadIndex(loop_write, p.loop_delay_a, loop_last)];
    const float s_b = loop_b[ReadIndex(loop_write, p.loop_delay_b, loop_last)];
    const float r_a = coupling_a[ReadIndex(coupling_write, p.coupling_delay_a, coupling_last)];
    const float r_b = coupling_b[ReadIndex(coupling_write, p.coupling_delay_b, coupling_last)];

    // Path B has no weight or gain of its own: it shares loop_weight and junction_gain.
    const float a = p.loop_weight * s_a + (p.a_from_coupling_a * r_a + p.a_from_coupling_b * r_b);
    const float b = p.loop_weight * s_b + (p.b_from_coupling_b * r_b + p.b_from_coupling_a * r_a);

    coupling_a[coupling_write] = s_a + p.junction_gain * a;
    coupling_b[coupling_write] = s_b + p.junction_gain * b;
    const int32_t coupling_next = AdvanceIndex(coupling_write, coupling_last);
    s.coupling_write = coupling_next;
    s.coupling_write_copy = coupling_next;

    const float p_a = BiquadStep(p.loop_filter_a, s.loop_filter_a_state, p.excitation_gain * y + p.loop_feedback_a * a);
    const float p_b = BiquadStep(p.loop_filter_b, s.loop_filter_b_state, p.loop_feedback_b * b);
    loop_a[loop_write] = p_a;
    loop_b[loop_write] = p_b;
    const int32_t loop_next = AdvanceIndex(loop_write, loop_last);
    s.loop_write = loop_next;
    s.loop_write_copy = loop_next;

    BiquadStep(p.tap_filter_a, s.tap_filter_a_state, a); // only its memories are kept
    return BiquadStep(p.output_filter, s.output_filter_state, b);
}

} // namespace gs
