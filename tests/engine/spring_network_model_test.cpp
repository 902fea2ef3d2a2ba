// The network step against a model written over signal histories instead of rings: each
// ring is the sequence of values written into it, a read at delay d takes the value of d
// ticks before (L ticks for d = 0, zero before the first write), and each biquad is its
// difference equation over its input and output sequences. The model keeps no write
// index, no wrap and no filter memory, so it shares no arithmetic with the step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "lively_network.h"
#include "network_rig.h"

namespace {

struct History {
    std::vector<double> values; // values[t]: written at tick t

    double Read(int32_t tick, int32_t delay, int32_t length) const {
        const int32_t at = tick - (delay == 0 ? length : delay);
        return at >= 0 ? values[static_cast<size_t>(at)] : 0.0;
    }
};

struct DifferenceEquation {
    BiquadCoeffs k;
    std::vector<double> in, out;

    double Step(double x) {
        const auto back = [](const std::vector<double>& v, size_t n) { return v.size() >= n ? v[v.size() - n] : 0.0; };
        const double y = k.b0 * x + k.b1 * back(in, 1) + k.b2 * back(in, 2) - k.a1 * back(out, 1) - k.a2 * back(out, 2);
        in.push_back(x);
        out.push_back(y);
        return y;
    }
};

class NetworkModel {
public:
    NetworkModel(const GuitarSpringNetworkParams& p, int32_t coupling_length, int32_t loop_length)
        : p_(p), coupling_length_(coupling_length), loop_length_(loop_length), loop_filter_a_{p.loop_filter_a, {}, {}},
          loop_filter_b_{p.loop_filter_b, {}, {}}, output_filter_{p.output_filter, {}, {}} {}

    double Step(double y) {
        const int32_t t = static_cast<int32_t>(loop_a_.values.size());
        const double s_a = loop_a_.Read(t, p_.loop_delay_a, loop_length_);
        const double s_b = loop_b_.Read(t, p_.loop_delay_b, loop_length_);
        const double r_a = coupling_a_.Read(t, p_.coupling_delay_a, coupling_length_);
        const double r_b = coupling_b_.Read(t, p_.coupling_delay_b, coupling_length_);
        const double a = p_.loop_weight * s_a + p_.a_from_coupling_a * r_a + p_.a_from_coupling_b * r_b;
        const double b = p_.loop_weight * s_b + p_.b_from_coupling_b * r_b + p_.b_from_coupling_a * r_a;
        coupling_a_.values.push_back(s_a + p_.junction_gain * a);
        coupling_b_.values.push_back(s_b + p_.junction_gain * b);
        loop_a_.values.push_back(loop_filter_a_.Step(p_.excitation_gain * y + p_.loop_feedback_a * a));
        loop_b_.values.push_back(loop_filter_b_.Step(p_.loop_feedback_b * b));
        return output_filter_.Step(b);
    }

private:
    GuitarSpringNetworkParams p_;
    int32_t coupling_length_, loop_length_;
    History loop_a_, loop_b_, coupling_a_, coupling_b_;
    DifferenceEquation loop_filter_a_, loop_filter_b_, output_filter_;
};

// Rings of different lengths, delays 0 and L among the four, every weight and filter in
// use; the excitation is an impulse followed by a few steps, then silence.
TEST(SpringNetworkModel, LivelyNetworkFollowsTheHistoryModel) {
    struct Case {
        int32_t coupling_length, loop_length;
        int32_t coupling_delay_a, coupling_delay_b, loop_delay_a, loop_delay_b;
    };
    for (const Case c : {Case{3, 5, 0, 3, 5, 2}, Case{4, 4, 1, 2, 0, 3}, Case{1, 2, 1, 0, 2, 1}, Case{6, 1, 6, 4, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << "rings " << c.coupling_length << "/" << c.loop_length);
        network_test::NetworkRig rig(c.coupling_length, c.loop_length);
        gs_test::SetLivelyNetwork(rig.params);
        rig.params.coupling_delay_a = c.coupling_delay_a;
        rig.params.coupling_delay_b = c.coupling_delay_b;
        rig.params.loop_delay_a = c.loop_delay_a;
        rig.params.loop_delay_b = c.loop_delay_b;
        NetworkModel model(rig.params, c.coupling_length, c.loop_length);

        double largest = 0.0;
        for (int tick = 0; tick < 60; ++tick) {
            const float y = tick == 0 ? 1.0f : tick < 6 ? -0.25f * static_cast<float>(tick) : 0.0f;
            const double expected = model.Step(y);
            const float w = rig.Step(y);
            EXPECT_NEAR(w, expected, 1e-5 * std::fmax(1.0, std::fabs(expected))) << "tick " << tick;
            largest = std::fmax(largest, std::fabs(expected));
        }
        EXPECT_GT(largest, 0.1) << "the output carries signal";
    }
}

} // namespace
