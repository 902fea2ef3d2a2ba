#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "deliverable_library.h"
#include "proc_for_build.h"
#include "spring_instance.h"

namespace gs_test {
namespace {

constexpr int32_t kRate = 4;
constexpr int32_t kTapsPerPhase = 8;
constexpr int32_t kFrames = 2048;

// A spring that rings for the whole block: a windowed-sinc prototype for rate 4, a short
// low-rate FIR, and a network whose loops, junction and four biquads all carry signal.
// Channel 1 differs a little, so that crossed channel groups would show.
void ConfigureSpring(SpringInstance& s, int channel) {
    const int32_t taps = kRate * kTapsPerPhase;
    std::vector<float> h(static_cast<size_t>(taps));
    double sum = 0.0;
    for (int32_t k = 0; k < taps; ++k) {
        const double t = (k - (taps - 1) / 2.0) / kRate;
        const double sinc = t == 0.0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
        const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (k + 0.5) / taps);
        h[static_cast<size_t>(k)] = static_cast<float>(sinc * hann);
        sum += sinc * hann;
    }
    for (float& v : h) v = static_cast<float>(v / sum);
    s.SetMultirate(channel, kRate, kTapsPerPhase, h, {0.25f, 0.5f, 0.25f});
    s.SetMix(channel, 0.5f, channel == 0 ? 6.0f : 5.0f, channel == 0 ? 9 : 5);

    GuitarSpringNetworkParams& n = s.Params(channel).network;
    n.coupling_delay_a = 3;
    n.coupling_delay_b = channel == 0 ? 5 : 6;
    n.loop_delay_a = 9;
    n.loop_delay_b = channel == 0 ? 11 : 12;
    n.loop_weight = 0.5f;
    n.a_from_coupling_a = 0.3f;
    n.a_from_coupling_b = -0.25f;
    n.b_from_coupling_b = 0.3f;
    n.b_from_coupling_a = 0.2f;
    n.junction_gain = 0.3f;
    n.excitation_gain = 1.0f;
    n.loop_feedback_a = 0.85f;
    n.loop_feedback_b = 0.9f;
    // Each {b2, b0, b1, a2, a1}: poles well inside the unit circle.
    n.loop_filter_a = {0.1f, 0.3f, 0.2f, 0.2f, -0.6f};
    n.tap_filter_a = {0.05f, 0.5f, 0.1f, 0.1f, -0.3f};
    n.loop_filter_b = {0.15f, 0.25f, 0.3f, 0.25f, -0.7f};
    n.output_filter = {0.2f, 0.4f, 0.4f, 0.3f, -0.9f};
}

constexpr RingLengths kLengths{7, 13, 32};

// A plucked note: two partials under a decaying envelope, then the tail alone.
float Pluck(int32_t t, float pitch) {
    if (t >= 400) return 0.0f;
    const float envelope = std::exp(-static_cast<float>(t) / 80.0f);
    return 0.7f * envelope * (std::sin(pitch * static_cast<float>(t)) + 0.4f * std::sin(2.7f * pitch * t + 1.0f));
}

std::vector<float> RunMonoFloat(GuitarSpringProcFn proc) {
    SpringInstance s(1, kLengths);
    ConfigureSpring(s, 0);
    std::vector<float> in(kFrames), out(kFrames);
    for (int32_t t = 0; t < kFrames; ++t) in[static_cast<size_t>(t)] = Pluck(t, 0.21f);
    Block b;
    b.in[0] = in.data();
    b.out[0] = out.data();
    // Two calls, so the records carry the network across a block boundary as a host's would.
    Run(proc, b, kFrames / 2, s);
    b.in[0] = in.data() + kFrames / 2;
    b.out[0] = out.data() + kFrames / 2;
    Run(proc, b, kFrames / 2, s);
    return out;
}

// Interleaved 16-bit stereo, both channels through their own networks.
std::vector<int16_t> RunStereoInt16(GuitarSpringProcFn proc) {
    SpringInstance s(2, kLengths, kLengths);
    ConfigureSpring(s, 0);
    ConfigureSpring(s, 1);
    std::vector<int16_t> in(2 * kFrames), out(2 * kFrames);
    for (int32_t t = 0; t < kFrames; ++t) {
        in[2 * static_cast<size_t>(t)] = static_cast<int16_t>(std::lround(32767.0f * Pluck(t, 0.21f)));
        in[2 * static_cast<size_t>(t) + 1] = static_cast<int16_t>(std::lround(32767.0f * Pluck(t, 0.13f)));
    }
    Block b;
    b.format = SampleFormatInt16;
    b.in_channels = 2;
    b.out_channels = 2;
    b.in[0] = in.data();
    b.in[1] = in.data() + 1;
    b.out[0] = out.data();
    b.out[1] = out.data() + 1;
    b.in_stride[0] = b.in_stride[1] = b.out_stride[0] = b.out_stride[1] = 2;
    Run(proc, b, kFrames, s);
    return out;
}

// Tolerance. The builds differ only in rounding: the order of the dot products' terms,
// the x87 rows' extended intermediates (and, for 16-bit input, their dry term from the
// unrounded product), and FTZ/DAZ, which only touch values below 2^-126, far under this
// signal. Each is a step or so of single precision per operation, and the network's loops
// decay, so the differences stay near that (here: none for the SSE rows, one step of 2^-23
// for the x87 rows). 2^-18, 32 steps at the signal's scale of 1, leaves room for another
// compiler's ordering; a wrong tap, index, gain or channel group moves the output by orders
// of magnitude more.
constexpr float kFloatTolerance = 0x1p-18f;
// A 16-bit output is a truncation, so a rounding-sized difference can flip it by one step.
constexpr int kInt16Tolerance = 1;

TEST(Deliverables, AllBuildsAgreeWithTheNativeSse2BuildUpToRounding) {
    const std::vector<float> reference_float = RunMonoFloat(&ProcFor<gs::kPlainSse2Build>);
    const std::vector<int16_t> reference_int16 = RunStereoInt16(&ProcFor<gs::kPlainSse2Build>);
    // The block really rings: the tail after the pluck is loud and the network is stable.
    float tail_peak = 0.0f, peak = 0.0f;
    for (int32_t t = 0; t < kFrames; ++t) {
        const float v = std::fabs(reference_float[static_cast<size_t>(t)]);
        peak = std::max(peak, v);
        if (t >= 800) tail_peak = std::max(tail_peak, v);
    }
    ASSERT_GT(tail_peak, 0.01f);
    ASSERT_LT(peak, 0.99f) << "the reference clips; the comparison would hide differences";

    ForEachDeliverable([&](const DeliverableRow&, GuitarSpringProcFn proc) {
        const std::vector<float> out_float = RunMonoFloat(proc);
        float worst = 0.0f;
        for (size_t k = 0; k < out_float.size(); ++k) worst = std::max(worst, std::fabs(out_float[k] - reference_float[k]));
        EXPECT_LE(worst, kFloatTolerance);

        const std::vector<int16_t> out_int16 = RunStereoInt16(proc);
        int worst_step = 0;
        for (size_t k = 0; k < out_int16.size(); ++k)
            worst_step = std::max(worst_step, std::abs(out_int16[k] - reference_int16[k]));
        EXPECT_LE(worst_step, kInt16Tolerance);
    });
}

} // namespace
} // namespace gs_test
