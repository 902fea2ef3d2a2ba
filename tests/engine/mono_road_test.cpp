// The mono float kernel and the multirate road it runs: start-up, the closed forms of the
// decimator, low-rate FIR and interpolator, the wet ring, the float clip, and the
// equality of a block in one call and the same block split into calls.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "instance_image.h"
#include "lively_network.h"
#include "mono_run.h"
#include "multirate_model.h"
#include "proc_for_build.h"
#include "spring_instance.h"

namespace {

using gs_test::MultirateSetup;
using gs_test::SpringInstance;

const GuitarSpringProcFn kProc = gs_test::ProcFor<gs::kPlainSse2Build>;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// h[j] = j + 1 and x[t] = t + 1: small integers, so every expected sum below is exact.
std::vector<float> Ramp(int32_t count) {
    std::vector<float> v;
    for (int32_t i = 0; i < count; ++i) v.push_back(static_cast<float>(i + 1));
    return v;
}

// --- Start-up from the fresh state -------------------------------------------------

// A = 4, n = 8, f = 32, one sample per call: the decimator walks its window in chunks of
// n, the first tick falls on the fourth sample and the next on the eighth. The host's
// values in tick_flag and in the two index copies show what each frame stores.
TEST(MonoRoadStartUp, DecimatorAndPhaseOverTheFirstEightSamples) {
    struct After {
        int32_t input_write, coef_pos, hist_pos, low_in_write, low_out_write, phase;
        float acc; // until the first tick only h[0] has met a written sample; the second window starts on zeros
        bool tick;
    };
    const After kAfter[] = {
        {1, 8, 8, 0, 0, 1, 1, false},    {2, 16, 16, 0, 0, 2, 1, false},  {3, 24, 24, 0, 0, 3, 1, false},
        {4, 0, 488, 1, 1, 1, 0, true},   {5, 8, 496, 1, 1, 2, 0, false},  {6, 16, 504, 1, 1, 3, 0, false},
        {7, 24, 512, 1, 1, 0, 0, false}, {8, 0, 492, 2, 2, 1, 0, true},
    };
    SpringInstance instance(1);
    instance.SetMultirate(0, 4, 8, Ramp(32), {1.0f});
    const std::vector<float> x = Ramp(8);
    GuitarSpringDecimatorState& dec = instance.state.decimator_ch0;
    GuitarSpringNetworkState& net = instance.state.network_ch0;
    for (size_t k = 0; k < std::size(kAfter); ++k) {
        instance.state.tick_flag_ch0 = 7;
        net.coupling_write_copy = 77;
        net.loop_write_copy = 78;
        gs_test::RunMono(kProc, instance, {x[k]});
        const After& e = kAfter[k];
        SCOPED_TRACE(testing::Message() << "after sample " << k + 1);
        EXPECT_EQ(dec.input_write, e.input_write);
        EXPECT_EQ(dec.decim_coef_pos, e.coef_pos);
        EXPECT_EQ(dec.decim_hist_pos, e.hist_pos);
        EXPECT_EQ(dec.low_in_write, e.low_in_write);
        EXPECT_EQ(instance.state.wet_ch0.low_out_write, e.low_out_write);
        EXPECT_EQ(instance.state.wet_ch0.interp_phase, e.phase);
        EXPECT_EQ(dec.decim_acc, e.acc);
        EXPECT_EQ(instance.state.tick_flag_ch0, 0);
        EXPECT_EQ(net.coupling_write_copy, e.tick ? net.coupling_write : 77);
        EXPECT_EQ(net.loop_write_copy, e.tick ? net.loop_write : 78);
    }
    EXPECT_EQ(net.coupling_write, 2);
    EXPECT_EQ(net.loop_write, 2);
}

// The first decimated samples, worked by hand for h[j] = j + 1 and x[t] = t + 1 from the
// start-up rules (the first window pairs h[j] with x[j] only where frame j came no
// later than the frame that read it) and the closed form from the second tick on.
TEST(MonoRoadStartUp, FirstDecimatedSamples) {
    struct Case {
        int32_t rate_factor, taps_per_phase;
        std::vector<float> decimated;
    };
    const Case kCases[] = {
        {4, 3, {1, 348, 650}}, // h0 x0; sum h[j] x[j - 4]; sum h[j] x[j]
        {2, 1, {5, 11}},       // h0 x0 + h1 x1; h0 x2 + h1 x3
        {4, 8, {1}},           // h0 x0
        {1, 3, {1, 8, 14}},    // h0 x0; h1 x0 + h2 x1; h0 x0 + h1 x1 + h2 x2
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "A = " << c.rate_factor << ", n = " << c.taps_per_phase);
        SpringInstance instance(1);
        instance.SetMultirate(0, c.rate_factor, c.taps_per_phase, Ramp(c.rate_factor * c.taps_per_phase), {1.0f});
        const int32_t ticks = static_cast<int32_t>(c.decimated.size());
        gs_test::RunMono(kProc, instance, Ramp(ticks * c.rate_factor));
        for (int32_t k = 0; k < ticks; ++k) {
            EXPECT_EQ(instance.storage[0].low_in_ring[k], c.decimated[k]) << "tick " << k;
            EXPECT_EQ(instance.storage[0].low_in_ring[k + 512], c.decimated[k]) << "tick " << k;
        }
        EXPECT_EQ(instance.state.decimator_ch0.low_in_write, ticks);
    }
}

// --- The whole road against the reference model ------------------------------------

struct RoadCase {
    const char* name;
    int32_t rate_factor, taps_per_phase, fir_length, wet_delay;
    float rate8_gain;
    bool dyadic; // integer-valued data: every sum exact, so any order of summation gives the same bits
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

// Windowed sinc with its cut-off at the low rate's Nyquist frequency, n * A taps.
std::vector<float> LowPassPrototype(int32_t rate_factor, int32_t taps_per_phase) {
    const int32_t f = rate_factor * taps_per_phase;
    std::vector<float> h;
    for (int32_t j = 0; j < f; ++j) {
        const double u = (j - (f - 1) / 2.0) / rate_factor;
        const double sinc = u == 0.0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (j + 1) / (f + 1));
        h.push_back(static_cast<float>(sinc * hann / rate_factor));
    }
    return h;
}

std::vector<float> SineInput(int32_t frames) {
    std::vector<float> x;
    for (int32_t t = 0; t < frames; ++t)
        x.push_back(static_cast<float>(0.7 * std::sin(0.05 * t) + 0.25 * std::sin(0.9 * t)));
    return x;
}

MultirateSetup SetupFor(const RoadCase& c) {
    MultirateSetup s;
    s.rate_factor = c.rate_factor;
    s.taps_per_phase = c.taps_per_phase;
    if (c.dyadic) {
        for (int32_t j = 0; j < c.rate_factor * c.taps_per_phase; ++j)
            s.h.push_back(static_cast<float>((j * 7 + 3) % 9 - 4));
    } else {
        s.h = LowPassPrototype(c.rate_factor, c.taps_per_phase);
    }
    for (int32_t e = 0; e < c.fir_length; ++e)
        s.g.push_back(c.dyadic ? static_cast<float>((e * 3 + 1) % 5 - 2) : 0.6f - 0.25f * static_cast<float>(e));
    s.rate8_gain = c.rate8_gain;
    s.dry_gain = 0.5f;
    s.wet_gain = c.dyadic ? 0x1p-10f : 0.5f;
    s.wet_delay = c.wet_delay;
    s.wet_last = 15;
    return s;
}

std::vector<float> InputFor(const RoadCase& c, int32_t frames) {
    if (!c.dyadic) return SineInput(frames);
    std::vector<float> x;
    for (int32_t t = 0; t < frames; ++t) x.push_back(static_cast<float>((t * 13 + 5) % 17 - 8) / 8.0f);
    return x;
}

// Index of the first element out of tolerance, or -1.
template <class A, class B>
int32_t FirstMismatch(const A& actual, const B& expected, size_t count, double tolerance) {
    for (size_t i = 0; i < count; ++i)
        if (!(std::fabs(static_cast<double>(actual[i]) - static_cast<double>(expected[i])) <= tolerance))
            return static_cast<int32_t>(i);
    return -1;
}

class MonoRoadAgainstModel : public testing::TestWithParam<RoadCase> {};

// 1100 frames: the input ring wraps twice and, for A = 1 and 2, the low-rate rings too.
// The block is split right after frame 511, a tick after which input_write wraps to 0, so
// the next window starts at element 512 - f + A and reads across the wrap.
TEST_P(MonoRoadAgainstModel, OutputAndLowRateRingsFollowTheClosedForms) {
    const RoadCase& c = GetParam();
    const MultirateSetup setup = SetupFor(c);
    const std::vector<float> x = InputFor(c, 1100);
    const gs_test::MultirateTrace model = gs_test::ModelMonoRoad(setup, x);
    // Float data: three cascaded dot products of at most 32 single-precision terms below 1
    // in magnitude, summed in an order of the engine's choosing; their rounding error is a
    // few 1e-8, so 1e-6 allows any order while a misplaced tap or sample costs far more.
    const double tolerance = c.dyadic ? 0.0 : 1e-6;

    SpringInstance instance(1);
    instance.SetMultirate(0, setup.rate_factor, setup.taps_per_phase, setup.h, setup.g);
    instance.SetMix(0, setup.dry_gain, setup.wet_gain, setup.wet_delay);
    instance.params.rate_mix_ch0.rate8_gain = setup.rate8_gain;
    const int32_t f = c.rate_factor * c.taps_per_phase;

    std::vector<float> head(x.begin(), x.begin() + 512), tail(x.begin() + 512, x.end());
    std::vector<float> out = gs_test::RunMono(kProc, instance, head);
    const GuitarSpringDecimatorState& dec = instance.state.decimator_ch0;
    EXPECT_EQ(dec.input_write, 0);
    EXPECT_EQ(dec.decim_hist_pos, 512 - f + c.rate_factor);
    EXPECT_EQ(dec.decim_coef_pos, 0);
    EXPECT_EQ(instance.state.wet_ch0.interp_phase, 1);
    const std::vector<float> rest = gs_test::RunMono(kProc, instance, tail);
    out.insert(out.end(), rest.begin(), rest.end());

    const int32_t bad = FirstMismatch(out, model.output, out.size(), tolerance);
    EXPECT_EQ(bad, -1) << "frame " << bad << ": " << out[bad] << " vs model " << model.output[bad];

    // The low-rate rings hold the newest 512 decimated and low-rate wet samples at both copies.
    const int32_t ticks = static_cast<int32_t>(model.decimated.size());
    const int32_t first = ticks > 512 ? ticks - 512 : 0;
    for (const auto& [ring, expected] : {std::pair{&instance.storage[0].low_in_ring, &model.decimated},
                                         std::pair{&instance.storage[0].low_out_ring, &model.low_rate}}) {
        std::vector<float> lower, upper;
        for (int32_t k = first; k < ticks; ++k) {
            lower.push_back((*ring)[k % 512]);
            upper.push_back((*ring)[k % 512 + 512]);
        }
        const std::vector<double> want(expected->begin() + first, expected->end());
        const int32_t bad_lower = FirstMismatch(lower, want, want.size(), tolerance);
        EXPECT_EQ(bad_lower, -1) << "tick " << first + bad_lower;
        EXPECT_EQ(FirstMismatch(upper, want, want.size(), tolerance), -1);
    }
}

// rate8_gain is NaN wherever A is not 8: a NaN anywhere in the wet path would show.
const RoadCase kRoadCases[] = {
    {"A1_every_frame_a_tick", 1, 3, 2, 1, kNaN, true},
    {"A2_n1_wet_delay_0", 2, 1, 1, 0, kNaN, true},
    {"A4_n3_wet_delay_3", 4, 3, 5, 3, kNaN, true},
    {"A4_n8_wet_delay_last_plus_1", 4, 8, 1, 16, kNaN, true},
    {"A8_scaled_by_rate8_gain", 8, 2, 3, 1, 0.5f, true},
    {"A8_n8_negative_rate8_gain", 8, 8, 5, 2, -0.25f, true},
    {"A16_ignores_rate8_gain", 16, 4, 2, 1, kNaN, true},
    {"A4_n8_float_data", 4, 8, 3, 1, kNaN, false},
    {"A8_n4_float_data", 8, 4, 3, 5, 1.5f, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, MonoRoadAgainstModel, testing::ValuesIn(kRoadCases),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// --- Degenerate lengths --------------------------------------------------------------

// n = 0 with f = 8: nothing is ever added and no tick comes, so h is never read (NaN
// here) and the wet samples are 0; with J = 0 the mix reads the entry that the next frame
// overwrites, so the host's wet ring contents come out once, then zeros.
TEST(MonoRoad, ZeroTapsPerPhaseNeverTicks) {
    SpringInstance instance(1);
    instance.SetMultirate(0, 4, 0, {}, {1.0f});
    instance.prototype.assign(8, kNaN);
    instance.buffers.prototype_coeffs.data = instance.prototype.data();
    instance.params.lengths_ch0.decimator_length = 8;
    instance.SetMix(0, 0.5f, 0.25f, 0);
    GuitarSpringDecimatorState& dec = instance.state.decimator_ch0;
    dec.decim_hist_pos = 100;
    dec.decim_acc = 0.75f;
    for (size_t e = 0; e < instance.wet_rings.size(); ++e) instance.wet_rings[e] = static_cast<float>(e) / 32.0f;

    std::vector<float> x = Ramp(21);
    for (float& v : x) v /= 64.0f;
    const std::vector<float> out = gs_test::RunMono(kProc, instance, x);
    for (int32_t t = 0; t < 21; ++t) {
        const float held = t < 15 ? static_cast<float>(t + 1) / 32.0f : 0.0f; // wet_last = 15
        EXPECT_EQ(out[t], gs_test::ModelFloatClip(0.5 * x[t] + 0.25 * held)) << "frame " << t;
    }
    EXPECT_EQ(dec.decim_coef_pos, 0);
    EXPECT_EQ(dec.decim_hist_pos, 100);
    EXPECT_EQ(dec.decim_acc, 0.75f);
    EXPECT_EQ(dec.low_in_write, 0);
    EXPECT_EQ(instance.state.wet_ch0.low_out_write, 0);
    EXPECT_EQ(instance.state.wet_ch0.interp_phase, 21 % 4);
    EXPECT_EQ(dec.input_write, 21);
}

// m2 below 1: y = 0, g is never read (no table at all here), and the network still runs
// on every tick: its output filter's memory x1 = 0.25 comes out as z on the first tick.
TEST(MonoRoad, LowRateFirWithoutTapsStillRunsTheNetwork) {
    for (int32_t m2 : {0, -3}) {
        SCOPED_TRACE(testing::Message() << "m2 = " << m2);
        SpringInstance instance(1);
        instance.SetMultirate(0, 2, 1, {0.5f, 0.5f}, {});
        instance.params.lengths_ch0.low_rate_fir_length = m2;
        instance.params.network_ch0.output_filter.b1 = 1.0f;
        instance.state.network_ch0.output_filter_state.x1 = 0.25f;
        gs_test::RunMono(kProc, instance, Ramp(6));
        const std::vector<float>& low_in = instance.storage[0].low_in_ring;
        const std::vector<float>& low_out = instance.storage[0].low_out_ring;
        EXPECT_EQ(low_in[0], 1.5f); // the decimator is unaffected: 0.5 * 1 + 0.5 * 2
        EXPECT_EQ(low_out[0], 0.25f);
        EXPECT_EQ(low_out[512], 0.25f);
        EXPECT_EQ(low_out[1], 0.0f);
        EXPECT_EQ(low_out[2], 0.0f);
        EXPECT_EQ(instance.state.network_ch0.coupling_write, 3);
        EXPECT_EQ(instance.state.network_ch0.loop_write, 3);
    }
}

// --- Float clip ------------------------------------------------------------------------

// On the first frame from the fresh state with dry_gain 1 and wet_gain 0 the mix is the
// input sample. The 2007 SSE and SSE2 builds store the lower bound for a NaN.
template <gs::BuildTraits B>
void ExpectFloatClip() {
    const uint32_t kUpper = 0x3f7ffe00; // 32767/32768
    const uint32_t kLower = 0xbf800000; // -1.0
    const uint32_t kAnyNaN = 0x7fc00000; // the NaN passes; its payload is not checked
    struct Case {
        float in;
        uint32_t out_bits;
    };
    const Case kCases[] = {
        {1.0f, kUpper},
        {0.99997f, kUpper},
        {0.999969482421875f, kUpper},
        {std::nextafter(0.999969482421875f, 0.0f), 0x3f7ffdff},
        {-1.0f, kLower},
        {-1.5f, kLower},
        {std::nextafter(-1.0f, -2.0f), kLower},
        {kInf, kUpper},
        {-kInf, kLower},
        {kNaN, B.nan_to_lower_bound ? kLower : kAnyNaN},
    };
    for (const Case& c : kCases) {
        SpringInstance instance(1);
        instance.SetMultirate(0, 4, 2, std::vector<float>(8, 0.5f), {1.0f});
        instance.SetMix(0, 1.0f, 0.0f, 1);
        const std::vector<float> out = gs_test::RunMono(gs_test::ProcFor<B>, instance, {c.in});
        if (c.out_bits == kAnyNaN) {
            EXPECT_TRUE(std::isnan(out[0]));
        } else {
            EXPECT_EQ(std::bit_cast<uint32_t>(out[0]), c.out_bits) << "input " << c.in;
        }
    }
}

TEST(MonoRoad, FloatClipPerBuild) {
    ExpectFloatClip<gs::kPlainSse2Build>();
    ExpectFloatClip<gs::BuildTraits{gs::FpEnvNone, gs::Int16Arithmetic::X87, false}>();
    ExpectFloatClip<gs::BuildTraits{gs::FpEnvModeBits, gs::Int16Arithmetic::Single, false}>();
    ExpectFloatClip<gs::BuildTraits{gs::FpEnvFullRestore, gs::Int16Arithmetic::Single, true}>();
    ExpectFloatClip<gs::BuildTraits{gs::FpEnvFtzOnly, gs::Int16Arithmetic::Single, true}>();
}

// --- Split calls -----------------------------------------------------------------------

struct NetworkedMono {
    SpringInstance instance{1};
    NetworkedMono(int32_t rate_factor, int32_t taps_per_phase) {
        instance.SetMultirate(0, rate_factor, taps_per_phase, LowPassPrototype(rate_factor, taps_per_phase),
                              {0.6f, 0.35f, 0.1f, -0.15f});
        instance.SetMix(0, 0.6f, 0.9f, 3);
        instance.params.rate_mix_ch0.rate8_gain = 0.75f;
        gs_test::SetLivelyNetwork(instance.params.network_ch0);
    }
};

// Every stage keeps its state in the records, so how the block is cut into calls changes
// no output sample and no byte of the records or the rings, with the network carrying signal.
TEST(MonoRoad, SplitCallsMatchOneCall) {
    const std::vector<float> x = SineInput(100);
    for (const auto& [rate_factor, taps] : {std::pair{4, 8}, std::pair{8, 3}, std::pair{1, 5}}) {
        for (const std::vector<int32_t>& calls : {std::vector<int32_t>{37, 63}, std::vector<int32_t>{1, 13, 2, 84}}) {
            SCOPED_TRACE(testing::Message() << "A = " << rate_factor << ", first call " << calls[0]);
            NetworkedMono whole(rate_factor, taps), split(rate_factor, taps);
            const std::vector<float> a = gs_test::RunMono(kProc, whole.instance, x);
            const std::vector<float> b = gs_test::RunMonoCalls(kProc, split.instance, x, calls);
            EXPECT_EQ(gs_test::BytesOf(a.data(), a.size()), gs_test::BytesOf(b.data(), b.size()));
            EXPECT_TRUE(gs_test::ImageOf(whole.instance) == gs_test::ImageOf(split.instance));
            EXPECT_NE(whole.instance.state.network_ch0.output_filter_state.y1, 0.0f); // the network did carry signal
        }
    }
}

// dry_gain leaves the state alone, so after a change between calls the second call must
// give exactly what an instance that had the new gain all along gives.
TEST(MonoRoad, ParameterChangedBetweenCallsActsFromTheFirstFrame) {
    const std::vector<float> x = SineInput(60);
    NetworkedMono changed(4, 8), reference(4, 8);
    reference.instance.params.rate_mix_ch0.dry_gain = -0.3f;
    const std::vector<float> first(x.begin(), x.begin() + 30), second(x.begin() + 30, x.end());
    gs_test::RunMono(kProc, changed.instance, first);
    changed.instance.params.rate_mix_ch0.dry_gain = -0.3f;
    const std::vector<float> out = gs_test::RunMono(kProc, changed.instance, second);
    const std::vector<float> want = gs_test::RunMono(kProc, reference.instance, x);
    EXPECT_EQ(out, std::vector<float>(want.begin() + 30, want.end()));
}

} // namespace
