// The spring network step on its own: the biquad, an example network with a known
// response, where each ring is read and written, and which fields act on what.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "lively_network.h"
#include "network_rig.h"
#include "example_network.h"

namespace {

using network_test::kPassThrough;
using network_test::NetworkRig;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

template <class T>
void FillWords(T& record, uint32_t word) {
    static_assert(sizeof(T) % 4 == 0);
    for (size_t at = 0; at < sizeof(T); at += 4) std::memcpy(reinterpret_cast<unsigned char*>(&record) + at, &word, 4);
}

template <class T>
bool SameBytes(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// A varied excitation for runs that compare two rigs.
float Excitation(int tick) {
    return static_cast<float>((tick * 37) % 11 - 5) * 0.125f;
}

// --- Biquad ------------------------------------------------------------------------

// Coefficients and memories are given as the host lays them out, as raw words, so a
// different field order in the records shows up as a wrong result.
TEST(Biquad, FollowsItsDifferenceEquationFromHostOrderedRecords) {
    const float b2 = 0.125f, b0 = 0.75f, b1 = -0.5f, a2 = 0.1875f, a1 = -0.625f;
    const float coeff_words[5] = {b2, b0, b1, a2, a1};
    const double x_before[2] = {-0.375, 0.25}; // x[-2], x[-1]
    const double y_before[2] = {0.5, -0.0625}; // y[-2], y[-1]
    const float memory_words[4] = {0.25f, -0.375f, 0.5f, -0.0625f}; // x1 x2 y2 y1
    BiquadCoeffs k;
    BiquadState s;
    std::memcpy(&k, coeff_words, sizeof k);
    std::memcpy(&s, memory_words, sizeof s);

    std::vector<double> x(x_before, x_before + 2), y(y_before, y_before + 2);
    for (const float in : {1.0f, -0.5f, 0.25f, 2.0f, 0.0f, -1.5f, 0.75f}) {
        const size_t n = x.size();
        const double expected = b0 * in + b1 * x[n - 1] + b2 * x[n - 2] - a1 * y[n - 1] - a2 * y[n - 2];
        const float out = gs::BiquadStep(k, s, in);
        EXPECT_NEAR(out, expected, 1e-6 * std::fmax(1.0, std::fabs(expected))) << "input " << x.size() - 2;
        x.push_back(in);
        y.push_back(out);

        float words[4];
        std::memcpy(words, &s, sizeof s);
        EXPECT_EQ(words[0], in);                           // x1
        EXPECT_EQ(words[1], static_cast<float>(x[n - 1])); // x2, the previous input
        EXPECT_EQ(words[2], static_cast<float>(y[n - 1])); // y2, the previous output
        EXPECT_EQ(words[3], out);                          // y1
    }
}

TEST(Biquad, PassThroughCoefficientsGiveTheInputAndStillShiftTheMemories) {
    BiquadState s{0.5f, -2.0f, 3.0f, -7.0f};
    EXPECT_EQ(gs::BiquadStep(kPassThrough, s, 0.3f), 0.3f);
    EXPECT_EQ(gs::BiquadStep(kPassThrough, s, -1.7f), -1.7f);
    EXPECT_EQ(s.x1, -1.7f);
    EXPECT_EQ(s.x2, 0.3f);
    EXPECT_EQ(s.y1, -1.7f);
    EXPECT_EQ(s.y2, 0.3f);
}

// --- Example network ---------------------------------------------------------------

TEST(SpringNetwork, ExampleNetworkResponse) {
    NetworkRig rig(network_test::kExampleRingLength, network_test::kExampleRingLength);
    network_test::SetExampleNetwork(rig.params);
    for (size_t tick = 0; tick < network_test::kExampleOutput.size(); ++tick)
        EXPECT_EQ(rig.Step(tick == 0 ? 1.0f : 0.0f), network_test::kExampleOutput[tick]) << "tick " << tick;
}

// --- Ring positions ----------------------------------------------------------------

// The host's ring contents are marked with the age of each entry (element w - j, modulo
// the length, was written j ticks before the tick at write index w). Every ring has its
// own delay; the junction and filters route each read sample to a write of its own:
//   coupling A <- sA, coupling B <- sB, loop A <- rA, loop B <- rB, w = rB.
TEST(SpringNetwork, EachRingReadsTheEntryItsDelayNamesBeforeTheTickWrites) {
    for (const int32_t length : {1, 4}) {
        for (int32_t write = 0; write < length; ++write) {
            for (int32_t delay = 0; delay <= length; ++delay) {
                SCOPED_TRACE(::testing::Message() << "length " << length << ", write " << write << ", delay " << delay);
                NetworkRig rig(length, length);
                GuitarSpringNetworkParams& p = rig.params;
                p.loop_delay_a = delay;
                p.loop_delay_b = (delay + 1) % (length + 1);
                p.coupling_delay_a = (delay + 2) % (length + 1);
                p.coupling_delay_b = (delay + 3) % (length + 1);
                p.a_from_coupling_a = 1.0f;
                p.b_from_coupling_b = 1.0f;
                p.loop_feedback_a = 1.0f;
                p.loop_feedback_b = 1.0f;
                p.loop_filter_a = p.loop_filter_b = p.output_filter = kPassThrough;
                rig.state.coupling_write = write;
                rig.state.loop_write = write;

                // Markers: 16 * ring + age; rings 1 loop A, 2 loop B, 3 coupling A, 4 coupling B.
                float* const rings[4] = {rig.loop.data(), rig.loop_b(), rig.coupling.data(), rig.coupling_b()};
                for (int r = 0; r < 4; ++r)
                    for (int32_t age = 1; age <= length; ++age)
                        rings[r][((write - age) % length + length) % length] = static_cast<float>(16 * (r + 1) + age);
                const auto marker = [&](int ring, int32_t d) { return static_cast<float>(16 * ring + (d == 0 ? length : d)); };
                const float s_a = marker(1, p.loop_delay_a), s_b = marker(2, p.loop_delay_b);
                const float r_a = marker(3, p.coupling_delay_a), r_b = marker(4, p.coupling_delay_b);

                std::vector<float> coupling = rig.coupling, loop = rig.loop;
                coupling[write] = s_a;
                coupling[length + write] = s_b;
                loop[write] = r_a;
                loop[length + write] = r_b;

                EXPECT_EQ(rig.Step(0.0f), r_b);
                EXPECT_EQ(rig.coupling, coupling);
                EXPECT_EQ(rig.loop, loop);
                const int32_t next = (write + 1) % length;
                EXPECT_EQ(rig.state.coupling_write, next);
                EXPECT_EQ(rig.state.loop_write, next);
            }
        }
    }
}

// Over real ticks: with an excitation t + 1 written into loop ring A at tick t, a read at
// delay d (1 <= d <= L) returns the excitation of d ticks before, delay 0 that of L ticks
// before, and the host's zeros until then. A coupling ring of one entry, which keeps its
// write index at 0, shows each tick's sA.
TEST(SpringNetwork, DelaysCountTicksAndDelayZeroReadsTheOldestEntry) {
    for (const int32_t length : {1, 4}) {
        for (const int32_t delay : {0, 1, length}) {
            SCOPED_TRACE(::testing::Message() << "loop length " << length << ", delay " << delay);
            NetworkRig rig(1, length);
            rig.params.loop_delay_a = delay;
            rig.params.excitation_gain = 1.0f;
            rig.params.loop_filter_a = kPassThrough;
            const int32_t age = delay == 0 ? length : delay;
            for (int32_t tick = 0; tick < 3 * length + 2; ++tick) {
                rig.Step(static_cast<float>(tick + 1));
                EXPECT_EQ(rig.coupling[0], tick >= age ? static_cast<float>(tick - age + 1) : 0.0f) << "tick " << tick;
                EXPECT_EQ(rig.state.loop_write, (tick + 1) % length);
                EXPECT_EQ(rig.state.coupling_write, 0);
            }
        }
    }
}

// --- What acts on what ---------------------------------------------------------------

// loop_weight weighs both paths' loop samples and junction_gain feeds both coupling
// rings: with sA = 1 and sB = 2 held in the loop rings and every other weight 0,
// a = lw, b = 2 lw, coupling A <- 1 + jg a, coupling B <- 2 + jg b, w = b.
TEST(SpringNetwork, LoopWeightAndJunctionGainActOnBothPaths) {
    struct Case {
        float loop_weight, junction_gain;
    };
    for (const Case c : {Case{0.5f, 0.25f}, Case{0.5f, -1.0f}, Case{-0.75f, 0.25f}, Case{0.0f, 2.0f}, Case{1.5f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message() << "loop_weight " << c.loop_weight << ", junction_gain " << c.junction_gain);
        NetworkRig rig(4, 4);
        rig.params.loop_delay_a = 1;
        rig.params.loop_delay_b = 3;
        rig.params.loop_weight = c.loop_weight;
        rig.params.junction_gain = c.junction_gain;
        rig.params.output_filter = kPassThrough;
        std::fill(rig.loop.begin(), rig.loop.begin() + 4, 1.0f);
        std::fill(rig.loop.begin() + 4, rig.loop.end(), 2.0f);
        const double a = c.loop_weight * 1.0, b = c.loop_weight * 2.0;

        EXPECT_EQ(rig.Step(0.0f), static_cast<float>(b));
        EXPECT_EQ(rig.state.tap_filter_a_state.x1, static_cast<float>(a));
        EXPECT_EQ(rig.coupling[0], static_cast<float>(1.0 + c.junction_gain * a));
        EXPECT_EQ(rig.coupling_b()[0], static_cast<float>(2.0 + c.junction_gain * b));
    }
}

// Runs two rigs on the same excitation; the second differs only in what `spoil` changes.
// Everything but tap_filter_a_state (which `spoil` may change) must come out bit for bit
// alike: w at every tick, the rings, and the state's read and written fields.
template <class Spoil>
void ExpectNoInfluence(Spoil spoil) {
    NetworkRig plain(4, 4), spoilt(4, 4);
    gs_test::SetLivelyNetwork(plain.params);
    gs_test::SetLivelyNetwork(spoilt.params);
    spoil(spoilt);
    for (int tick = 0; tick < 40; ++tick) {
        const float w = plain.Step(Excitation(tick));
        EXPECT_EQ(std::bit_cast<uint32_t>(spoilt.Step(Excitation(tick))), std::bit_cast<uint32_t>(w)) << "tick " << tick;
        for (const NetworkRig* rig : {&plain, &spoilt}) {
            EXPECT_EQ(rig->state.coupling_write_copy, rig->state.coupling_write) << "tick " << tick;
            EXPECT_EQ(rig->state.loop_write_copy, rig->state.loop_write) << "tick " << tick;
        }
    }
    EXPECT_NE(plain.loop[0], 0.0f) << "the loops carry signal";
    EXPECT_TRUE(SameBits(spoilt.coupling, plain.coupling));
    EXPECT_TRUE(SameBits(spoilt.loop, plain.loop));
    const GuitarSpringNetworkState &p = plain.state, &s = spoilt.state;
    EXPECT_EQ(s.coupling_write, p.coupling_write);
    EXPECT_EQ(s.loop_write, p.loop_write);
    EXPECT_TRUE(SameBytes(s.loop_filter_a_state, p.loop_filter_a_state));
    EXPECT_TRUE(SameBytes(s.loop_filter_b_state, p.loop_filter_b_state));
    EXPECT_TRUE(SameBytes(s.output_filter_state, p.output_filter_state));
}

TEST(SpringNetwork, TapFilterReachesNeitherTheOutputNorAnyRing) {
    ExpectNoInfluence([](NetworkRig& rig) {
        rig.params.tap_filter_a = {kNaN, 1e30f, -3.0f, kNaN, 7.0f};
        rig.state.tap_filter_a_state = {kNaN, -1e30f, kNaN, 5.0f};
    });
    // Its memories do follow a.
    NetworkRig rig(4, 4);
    gs_test::SetLivelyNetwork(rig.params);
    rig.params.tap_filter_a = kPassThrough;
    for (int tick = 0; tick < 8; ++tick) rig.Step(Excitation(tick));
    EXPECT_NE(rig.state.tap_filter_a_state.x1, 0.0f);
    EXPECT_EQ(rig.state.tap_filter_a_state.y1, rig.state.tap_filter_a_state.x1);
}

// The host's words that the step does not read (unread words of both network blocks and
// the two index copies) are NaN patterns and junk; the read fields are set over them.
TEST(SpringNetwork, UnreadWordsAndIndexCopiesHaveNoEffect) {
    ExpectNoInfluence([](NetworkRig& rig) {
        FillWords(rig.params, 0x7FC0DEADu);
        gs_test::SetLivelyNetwork(rig.params);
        const int32_t coupling_last = rig.state.coupling_last, loop_last = rig.state.loop_last;
        FillWords(rig.state, 0xFFFFFFF9u);
        rig.state.coupling_last = coupling_last;
        rig.state.loop_last = loop_last;
        rig.state.coupling_write = 0;
        rig.state.loop_write = 0;
        rig.state.loop_filter_a_state = {};
        rig.state.tap_filter_a_state = {};
        rig.state.loop_filter_b_state = {};
        rig.state.output_filter_state = {};
    });
}

} // namespace
