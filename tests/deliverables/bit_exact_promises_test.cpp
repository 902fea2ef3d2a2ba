// Promises that hold bit for bit within each build, checked through every loaded library:
// the x87 builds keep intermediates in extended precision, so the engine's own tests (built
// for the SSE unit) cannot speak for them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "deliverable_library.h"
#include "instance_image.h"
#include "lively_network.h"
#include "mono_block.h"
#include "mono_run.h"
#include "spring_instance.h"
#include "x87_control_word.h"

namespace gs_test {
namespace {

constexpr int32_t kFrames = 1200;

// Ticks every 4 frames, 3 taps a phase, a 5-tap low-rate FIR and every network stage live.
void Configure(SpringInstance& instance) {
    std::vector<float> h(12), g(5);
    for (size_t j = 0; j < h.size(); ++j) h[j] = 0.05f + 0.03f * std::sin(0.7f * static_cast<float>(j));
    for (size_t e = 0; e < g.size(); ++e) g[e] = 0.3f - 0.05f * static_cast<float>(e);
    instance.SetMultirate(0, 4, 3, h, g);
    instance.SetMix(0, 0.7f, 0.9f, 3);
    SetLivelyNetwork(instance.Params(0).network);
}

// 16-bit samples and the floats they convert to, s / 32768.
std::vector<int16_t> Pluck16() {
    std::vector<int16_t> s(kFrames);
    for (int32_t t = 0; t < kFrames; ++t)
        s[static_cast<size_t>(t)] = static_cast<int16_t>(std::lround(20000.0 * std::exp(-t / 300.0) * std::sin(0.21 * t)));
    return s;
}

TEST(DeliverablePromises, BlockSplitIntoCallsGivesTheSameOutputAndRecords) {
    std::vector<float> x(kFrames);
    for (int32_t t = 0; t < kFrames; ++t) x[static_cast<size_t>(t)] = 0.8f * std::sin(0.05f * static_cast<float>(t)) * std::exp(-t / 500.0f);
    ForEachDeliverable([&](const DeliverableRow&, GuitarSpringProcFn proc) {
        SpringInstance whole(1), split(1);
        Configure(whole);
        Configure(split);
        const std::vector<float> one = RunMono(proc, whole, x);
        const std::vector<float> many = RunMonoCalls(proc, split, x, {1, 37, 2, 511, 5, 63, 581});
        EXPECT_EQ(BytesOf(one.data(), one.size()), BytesOf(many.data(), many.size()));
        EXPECT_TRUE(ImageOf(whole) == ImageOf(split));
    });
}

TEST(DeliverablePromises, Int16KernelLeavesTheRecordsOfItsFloatTwin) {
    const std::vector<int16_t> s = Pluck16();
    std::vector<float> x(s.size());
    for (size_t t = 0; t < s.size(); ++t) x[t] = static_cast<float>(s[t]) / 32768.0f;
    ForEachDeliverable([&](const DeliverableRow&, GuitarSpringProcFn proc) {
        SpringInstance as_int16(1), as_float(1);
        Configure(as_int16);
        Configure(as_float);
        MonoBlock<int16_t> block(s);
        block.RunOn(proc, as_int16);
        RunMono(proc, as_float, x);
        EXPECT_TRUE(ImageOf(as_int16) == ImageOf(as_float));
    });
}

// Under a caller's x87 rounding control of upward, the 16-bit output still truncates
// toward zero, and the control word is the caller's again afterwards.
TEST(DeliverablePromises, Int16TruncatesUnderTheCallersX87RoundingAndLeavesItSo) {
    ForEachDeliverable([&](const DeliverableRow&, GuitarSpringProcFn proc) {
        SpringInstance instance(1);
        MakeDryPath(instance, 3.0f); // 100 -> 299.99..., 1 -> 2.99..., -1 -> -2.99...
        MonoBlock<int16_t> block({100, 1, -1, -100});
        const uint16_t outer = ReadX87ControlWord();
        const uint16_t upward = static_cast<uint16_t>((outer & ~kX87RoundingControl) | 0x0800);
        WriteX87ControlWord(upward);
        block.RunOn(proc, instance);
        const uint16_t after = ReadX87ControlWord();
        WriteX87ControlWord(outer);
        EXPECT_EQ(after, upward);
        EXPECT_EQ(block.out, (std::vector<int16_t>{299, 2, -2, -299}));
    });
}

} // namespace
} // namespace gs_test
