// 16-bit blocks as a whole: the input descriptor's format decides the output's, strides
// count 16-bit samples, and apart from the two conversions a 16-bit kernel is its float
// twin, bit for bit in the records and rings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "instance_image.h"
#include "int16_builds.h"
#include "lively_network.h"

namespace {

using gs_test::SpringInstance;
using int16_test::Int16Build;
using int16_test::kInt16Builds;

const GuitarSpringProcFn kProc = gs_test::ProcFor<int16_test::kSingle>;

// A road whose network, wet ring and mix all carry signal.
void ConfigureLively(SpringInstance& instance, int channel = 0) {
    int16_test::ConfigureRoad(instance, channel);
    gs_test::SetLivelyNetwork(instance.Params(channel).network);
    instance.SetMix(channel, 0.5f, 0.75f, 3);
}

// Samples over the whole range, both extremes included.
std::vector<int16_t> Signal(size_t count, uint32_t seed) {
    std::vector<int16_t> s(count);
    for (size_t t = 0; t < count; ++t) {
        seed = seed * 1664525u + 1013904223u;
        s[t] = static_cast<int16_t>(seed >> 16);
    }
    s[count / 3] = -32768;
    s[count / 2] = 32767;
    return s;
}

// --- Output format ---------------------------------------------------------------------

// The outputs are written in the input's format whatever their own descriptors say: a
// 16-bit call stores 2 bytes per frame, a float call 4, and the bytes after stay as they
// were.
TEST(Int16Format, InputFormatDecidesHowTheOutputIsWritten) {
    struct Case {
        int32_t in_format, out_format;
    };
    constexpr unsigned char kCanary = 0xA5;
    constexpr int32_t kFrames = 4;
    const int16_t in16[kFrames] = {100, -100, 1, 32767};
    const int16_t out16[kFrames] = {99, -99, 0, 32766};
    const float in_float[kFrames] = {0.25f, -0.5f, 0.75f, 1.0f};
    const float out_float[kFrames] = {0.25f, -0.5f, 0.75f, 0.999969482421875f};
    for (const Case c : {Case{SampleFormatInt16, SampleFormatFloat32}, Case{SampleFormatInt16, 0},
                         Case{SampleFormatInt16, 7}, Case{SampleFormatFloat32, SampleFormatInt16}}) {
        SCOPED_TRACE(::testing::Message() << "input format " << c.in_format << ", output format " << c.out_format);
        const bool int16 = c.in_format == SampleFormatInt16;
        const size_t written = int16 ? sizeof out16 : sizeof out_float;
        SpringInstance instance(1);
        int16_test::ConfigureRoad(instance);
        instance.SetMix(0, 1.0f, 0.0f, 1);
        unsigned char out[4 * kFrames + 8];
        std::memset(out, kCanary, sizeof out);
        AudioChannelBuffer in_buffers[2]{}, out_buffers[2]{};
        in_buffers[0] = {int16 ? static_cast<void*>(const_cast<int16_t*>(in16)) : const_cast<float*>(in_float), 1,
                         c.in_format, {}};
        out_buffers[0] = {out, 1, c.out_format, {}};
        out_buffers[1] = {nullptr, 1, c.out_format, {}};
        int32_t frames_out = 0;
        kProc(in_buffers, 1, kFrames, out_buffers, 1, &frames_out, &instance.params, &instance.state,
              &instance.buffers);

        EXPECT_EQ(std::memcmp(out, int16 ? static_cast<const void*>(out16) : out_float, written), 0);
        for (size_t b = written; b < sizeof out; ++b) EXPECT_EQ(out[b], kCanary) << "byte " << b;
    }
}

// --- Strides -----------------------------------------------------------------------------

constexpr int16_t kUntouched = 0x5A5A;

// Mono with stride 2 on both sides: the samples between are decoys on input and canaries
// on output. The result and the records must be those of the same samples packed.
TEST(Int16Stride, MonoStrideTwoReadsAndWritesEveryOtherSample) {
    const std::vector<int16_t> x = Signal(150, 7);
    SpringInstance packed(1), strided(1);
    ConfigureLively(packed);
    ConfigureLively(strided);
    const std::vector<int16_t> expected = int16_test::RunMonoInt16(kProc, packed, x);

    std::vector<int16_t> in(2 * x.size()), out(2 * x.size(), kUntouched);
    for (size_t t = 0; t < x.size(); ++t) {
        in[2 * t] = x[t];
        in[2 * t + 1] = static_cast<int16_t>(~x[t]);
    }
    gs_test::Block block;
    block.format = SampleFormatInt16;
    block.in[0] = in.data();
    block.out[0] = out.data();
    block.in_stride[0] = block.out_stride[0] = 2;
    gs_test::Run(kProc, block, static_cast<int32_t>(x.size()), strided);

    for (size_t t = 0; t < x.size(); ++t) {
        EXPECT_EQ(out[2 * t], expected[t]) << "frame " << t;
        EXPECT_EQ(out[2 * t + 1], kUntouched) << "frame " << t;
    }
    EXPECT_TRUE(gs_test::ImageOf(strided) == gs_test::ImageOf(packed));
}

// Interleaved stereo (both channels stride 2 in one buffer each way) against the same
// channels in separate packed buffers.
TEST(Int16Stride, InterleavedStereoMatchesSeparateBuffers) {
    constexpr size_t kFrames = 120;
    const std::vector<int16_t> left = Signal(kFrames, 11), right = Signal(kFrames, 12);
    SpringInstance packed(2), interleaved(2);
    for (SpringInstance* instance : {&packed, &interleaved})
        for (int c = 0; c < 2; ++c) ConfigureLively(*instance, c);

    std::vector<int16_t> in_l(left), in_r(right), out_l(kFrames), out_r(kFrames);
    gs_test::Block separate;
    separate.format = SampleFormatInt16;
    separate.in_channels = separate.out_channels = 2;
    separate.in[0] = in_l.data();
    separate.in[1] = in_r.data();
    separate.out[0] = out_l.data();
    separate.out[1] = out_r.data();
    gs_test::Run(kProc, separate, kFrames, packed);

    std::vector<int16_t> in(2 * kFrames), out(2 * kFrames, kUntouched);
    for (size_t t = 0; t < kFrames; ++t) {
        in[2 * t] = left[t];
        in[2 * t + 1] = right[t];
    }
    gs_test::Block block = separate;
    block.in[0] = in.data();
    block.in[1] = in.data() + 1;
    block.out[0] = out.data();
    block.out[1] = out.data() + 1;
    block.in_stride[0] = block.in_stride[1] = block.out_stride[0] = block.out_stride[1] = 2;
    gs_test::Run(kProc, block, kFrames, interleaved);

    for (size_t t = 0; t < kFrames; ++t) {
        EXPECT_EQ(out[2 * t], out_l[t]) << "frame " << t;
        EXPECT_EQ(out[2 * t + 1], out_r[t]) << "frame " << t;
    }
    EXPECT_TRUE(gs_test::ImageOf(interleaved) == gs_test::ImageOf(packed));
}

// --- The float twin ----------------------------------------------------------------------

// Fed s and s / 32768, the two kernels of one build leave records and rings alike bit for
// bit, over a block with ticks and the network running. Where the float output is not
// clipped it is the mix m, and in the single-precision builds the 16-bit output is then
// 32767 * m in single precision, truncated.
TEST(Int16Twin, LeavesTheRecordsAndRingsOfItsFloatTwin) {
    const std::vector<int16_t> s = Signal(400, 3);
    std::vector<float> x(s.size());
    for (size_t t = 0; t < s.size(); ++t) x[t] = static_cast<float>(s[t]) / 32768.0f;
    for (const Int16Build& build : kInt16Builds) {
        SCOPED_TRACE(build.name);
        SpringInstance int16_instance(1), float_instance(1);
        ConfigureLively(int16_instance);
        ConfigureLively(float_instance);
        const std::vector<int16_t> out16 = int16_test::RunMonoInt16(build.proc, int16_instance, s);
        std::vector<float> out_float(x.size());
        gs_test::Block block;
        block.in[0] = x.data();
        block.out[0] = out_float.data();
        gs_test::Run(build.proc, block, static_cast<int32_t>(x.size()), float_instance);

        EXPECT_NE(float_instance.state.network_ch0.output_filter_state.y1, 0.0f) << "the network ran";
        EXPECT_TRUE(gs_test::ImageOf(int16_instance) == gs_test::ImageOf(float_instance));
        if (build.x87) continue;
        int unclipped = 0;
        for (size_t t = 0; t < x.size(); ++t) {
            const float m = out_float[t];
            if (!(m > -1.0f && m < 0.999969482421875f)) continue;
            ++unclipped;
            EXPECT_EQ(out16[t], static_cast<int16_t>(std::trunc(m * 32767.0f))) << "frame " << t;
        }
        EXPECT_GT(unclipped, 300);
    }
}

} // namespace
