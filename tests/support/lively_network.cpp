/*
 * Overwrites one channel's network parameters with fixed values, none of them zero.
 */
#include "lively_network.h"

namespace gs_test {

void SetLivelyNetwork(GuitarSpringNetworkParams& p) {
    // The four delays all differ, and the largest, 4, equals the whole length of a default ring.
    p.coupling_delay_a = 1;
    p.coupling_delay_b = 3;
    p.loop_delay_a = 2;
    p.loop_delay_b = 4;
    p.a_from_coupling_a = 0.3f;
    p.a_from_coupling_b = -0.2f;
    p.b_from_coupling_b = 0.25f;
    p.b_from_coupling_a = 0.35f;
    p.loop_weight = 0.45f;
    p.junction_gain = -0.3f;
    p.excitation_gain = 0.8f;
    p.loop_feedback_a = 0.2f;
    p.loop_feedback_b = 0.6f;
    p.loop_filter_a = {0.05f, 0.6f, 0.2f, 0.1f, -0.3f};
    p.tap_filter_a = {0.1f, 0.4f, -0.2f, 0.05f, 0.2f};
    p.loop_filter_b = {-0.05f, 0.5f, 0.15f, 0.08f, -0.25f};
    p.output_filter = {0.02f, 0.7f, 0.1f, 0.12f, -0.4f};
}

} // namespace gs_test
