// The entry point: frames_out, the choice of kernel by input channel 0's format and the two
// channel counts, calls that process nothing, and how the kernels walk the descriptors
// (strides, interleaving, in place).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "instance_image.h"
#include "lively_network.h"
#include "proc_for_build.h"
#include "spring_instance.h"

namespace {

using gs_test::BytesOf;
using gs_test::SpringInstance;

constexpr int32_t kFrames = 8;
constexpr unsigned char kCanary = 0xA5;

void Call(GuitarSpringProcFn proc, const AudioChannelBuffer* in, int32_t in_channels, int32_t frames,
          const AudioChannelBuffer* out, int32_t out_channels, int32_t* frames_out, SpringInstance& instance) {
    proc(in, in_channels, frames, out, out_channels, frames_out, &instance.params, &instance.state, &instance.buffers);
}

// Both channels on a pure dry path: channel 0 passes its input, channel 1 halves it, so
// each output sample tells which input and which channel's records produced it.
void SetUpDryPaths(SpringInstance& instance) {
    for (int c = 0; c < 2; ++c) {
        instance.SetMultirate(c, 4, 2, std::vector<float>(8, 0.25f), {1.0f});
        instance.SetMix(c, c == 0 ? 1.0f : 0.5f, 0.0f, 1);
    }
}

// --- Dispatch ------------------------------------------------------------------------

enum class Kernel { Mono, MonoToStereo, Stereo };

struct DispatchCase {
    int32_t format, in1_format, in_channels, out_channels;
    Kernel kernel;
};

// Float: (t + 1) / 16 on input 0, -(t + 1) / 8 on input 1. 16-bit: 1000 (t + 1) and
// -2000 (t + 1); a pure dry path moves each 16-bit sample one step toward zero.
float FloatIn(int channel, int32_t t) { return channel == 0 ? (t + 1) / 16.0f : -(t + 1) / 8.0f; }
int16_t Int16In(int channel, int32_t t) {
    return static_cast<int16_t>(channel == 0 ? 1000 * (t + 1) : -2000 * (t + 1));
}
int16_t TowardZero(int32_t v) { return static_cast<int16_t>(v > 0 ? v - 1 : v + 1); }

std::vector<unsigned char> InputBytes(int32_t format, int channel) {
    std::vector<unsigned char> bytes(kFrames * sizeof(float));
    for (int32_t t = 0; t < kFrames; ++t) {
        if (format == SampleFormatInt16) {
            const int16_t s = Int16In(channel, t);
            std::memcpy(bytes.data() + t * sizeof s, &s, sizeof s);
        } else {
            const float v = FloatIn(channel, t);
            std::memcpy(bytes.data() + t * sizeof v, &v, sizeof v);
        }
    }
    return bytes;
}

// Output channel `channel` fed from input `source` through that channel's gain; the bytes
// past a 16-bit output's end keep their canary.
std::vector<unsigned char> ExpectedOutput(int32_t format, int channel, int source) {
    std::vector<unsigned char> bytes(kFrames * sizeof(float), kCanary);
    for (int32_t t = 0; t < kFrames; ++t) {
        if (format == SampleFormatInt16) {
            const int32_t s = Int16In(source, t);
            const int16_t out = TowardZero(channel == 0 ? s : s / 2);
            std::memcpy(bytes.data() + t * sizeof out, &out, sizeof out);
        } else {
            const float out = FloatIn(source, t) * (channel == 0 ? 1.0f : 0.5f);
            std::memcpy(bytes.data() + t * sizeof out, &out, sizeof out);
        }
    }
    return bytes;
}

template <gs::BuildTraits B>
void ExpectDispatch(const DispatchCase& c) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", input 1 format " << c.in1_format << ", channels "
                                    << c.in_channels << " -> " << c.out_channels);
    SpringInstance instance(2);
    SetUpDryPaths(instance);
    instance.state.tick_flag_ch1 = 9; // stays unless channel 1's road runs
    std::vector<unsigned char> in[2] = {InputBytes(c.format, 0), InputBytes(c.format, 1)};
    std::vector<unsigned char> out[2] = {std::vector<unsigned char>(kFrames * sizeof(float), kCanary),
                                         std::vector<unsigned char>(kFrames * sizeof(float), kCanary)};
    // The output descriptors claim the other format; only input channel 0's code counts.
    const int32_t other = c.format == SampleFormatInt16 ? SampleFormatFloat32 : SampleFormatInt16;
    const AudioChannelBuffer in_buffers[2] = {{in[0].data(), 1, c.format, {0, 0}},
                                              {in[1].data(), 1, c.in1_format, {0, 0}}};
    const AudioChannelBuffer out_buffers[2] = {{out[0].data(), 1, other, {0, 0}}, {out[1].data(), 1, other, {0, 0}}};
    int32_t frames_out = 0;
    Call(gs_test::ProcFor<B>, in_buffers, c.in_channels, kFrames, out_buffers, c.out_channels, &frames_out, instance);

    EXPECT_EQ(frames_out, kFrames);
    EXPECT_EQ(out[0], ExpectedOutput(c.format, 0, 0));
    switch (c.kernel) {
    case Kernel::Mono:
        EXPECT_EQ(out[1], std::vector<unsigned char>(kFrames * sizeof(float), kCanary));
        EXPECT_EQ(instance.state.tick_flag_ch1, 9);
        EXPECT_EQ(instance.state.decimator_ch1.input_write, 0);
        break;
    case Kernel::MonoToStereo:
        EXPECT_EQ(out[1], ExpectedOutput(c.format, 1, 0));
        EXPECT_EQ(instance.state.tick_flag_ch1, 0);
        break;
    case Kernel::Stereo:
        EXPECT_EQ(out[1], ExpectedOutput(c.format, 1, 1));
        EXPECT_EQ(instance.state.tick_flag_ch1, 0);
        break;
    }
}

// Two input channels decide before out_channels is looked at; every count but 2 means one.
const DispatchCase kDispatchCases[] = {
    {SampleFormatFloat32, 3, 1, 1, Kernel::Mono},          {SampleFormatFloat32, 0, 0, 0, Kernel::Mono},
    {SampleFormatFloat32, 0, 6, 6, Kernel::Mono},          {SampleFormatFloat32, 0, -1, 3, Kernel::Mono},
    {SampleFormatFloat32, 0, 1, 2, Kernel::MonoToStereo},  {SampleFormatFloat32, 0, 3, 2, Kernel::MonoToStereo},
    {SampleFormatFloat32, 0, 0, 2, Kernel::MonoToStereo},  {SampleFormatFloat32, 3, 2, 1, Kernel::Stereo},
    {SampleFormatFloat32, 3, 2, 2, Kernel::Stereo},        {SampleFormatFloat32, 0, 2, 0, Kernel::Stereo},
    {SampleFormatInt16, 1, 1, 1, Kernel::Mono},            {SampleFormatInt16, 0, 0, 0, Kernel::Mono},
    {SampleFormatInt16, 0, 6, 6, Kernel::Mono},            {SampleFormatInt16, 1, 1, 2, Kernel::MonoToStereo},
    {SampleFormatInt16, 0, 3, 2, Kernel::MonoToStereo},    {SampleFormatInt16, 1, 2, 1, Kernel::Stereo},
    {SampleFormatInt16, 1, 2, 2, Kernel::Stereo},          {SampleFormatInt16, 0, 2, 6, Kernel::Stereo},
};

// The choice does not depend on the build: an SSE2 build, an x87 build and a 2007 SSE2 build.
TEST(EntryDispatch, KernelFollowsInputFormatAndChannelCounts) {
    for (const DispatchCase& c : kDispatchCases) {
        ExpectDispatch<gs::kPlainSse2Build>(c);
        ExpectDispatch<gs::BuildTraits{gs::FpEnvNone, gs::Int16Arithmetic::X87, false}>(c);
        ExpectDispatch<gs::BuildTraits{gs::FpEnvFullRestore, gs::Int16Arithmetic::Single, true}>(c);
    }
}

// --- Calls that process nothing ------------------------------------------------------

struct NoWorkCase {
    int32_t format, frames, in_channels, out_channels;
};

// frames below 1 on each kernel, and formats other than 1 and 3 with frames 64: the
// caller's frame count comes back in frames_out, and not a byte of the records, the
// storage or the sample buffers changes.
TEST(EntryDispatch, CallsThatProcessNothingOnlySetFramesOut) {
    const NoWorkCase kCases[] = {
        {SampleFormatFloat32, 0, 1, 1},  {SampleFormatFloat32, -5, 1, 1}, {SampleFormatFloat32, 0, 1, 2},
        {SampleFormatFloat32, -5, 2, 2}, {SampleFormatInt16, 0, 1, 1},    {SampleFormatInt16, -5, 1, 2},
        {SampleFormatInt16, 0, 2, 1},    {0, 64, 1, 1},                   {2, 64, 2, 2},
        {4, 64, 1, 2},                   {2, 64, 1, 1},
    };
    for (const NoWorkCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "format " << c.format << ", frames " << c.frames << ", channels "
                                        << c.in_channels << " -> " << c.out_channels);
        SpringInstance instance(2);
        SetUpDryPaths(instance);
        for (int c2 = 0; c2 < 2; ++c2) gs_test::SetLivelyNetwork(instance.Params(c2).network);
        std::vector<float> in[2] = {std::vector<float>(64, 0.5f), std::vector<float>(64, -0.25f)};
        std::vector<float> out[2] = {std::vector<float>(64, 0.125f), std::vector<float>(64, 0.375f)};
        const AudioChannelBuffer in_buffers[2] = {{in[0].data(), 1, SampleFormatFloat32, {0, 0}},
                                                  {in[1].data(), 1, SampleFormatFloat32, {0, 0}}};
        const AudioChannelBuffer out_buffers[2] = {{out[0].data(), 1, 0, {0, 0}}, {out[1].data(), 1, 0, {0, 0}}};
        int32_t frames_out = 0;
        // A processed block first, so that nothing is in its fresh state.
        Call(gs_test::ProcFor<gs::kPlainSse2Build>, in_buffers, 2, 40, out_buffers, 2, &frames_out, instance);
        instance.state.tick_flag_ch0 = 3;
        instance.state.tick_flag_ch1 = 4;

        AudioChannelBuffer in_call[2] = {in_buffers[0], in_buffers[1]};
        in_call[0].format = c.format;
        const gs_test::InstanceImage before = gs_test::ImageOf(instance);
        const gs_test::ReadOnlyImage read_only = gs_test::ReadOnlyImageOf(instance);
        const std::vector<float> in_before[2] = {in[0], in[1]}, out_before[2] = {out[0], out[1]};
        frames_out = 12345;
        Call(gs_test::ProcFor<gs::kPlainSse2Build>, in_call, c.in_channels, c.frames, out_buffers, c.out_channels,
             &frames_out, instance);

        EXPECT_EQ(frames_out, c.frames);
        EXPECT_TRUE(gs_test::ImageOf(instance) == before);
        EXPECT_TRUE(gs_test::ReadOnlyImageOf(instance) == read_only);
        for (int ch = 0; ch < 2; ++ch) {
            EXPECT_EQ(in[ch], in_before[ch]);
            EXPECT_EQ(out[ch], out_before[ch]);
        }
    }
}

// --- Descriptors ---------------------------------------------------------------------

struct LayoutCase {
    const char* name;
    int channels;
    int32_t in_stride, out_stride;
    bool in_place;
};

const uint32_t kGapBits = 0x7fc0dead; // a NaN: read into the road, it would show in every later output

struct LayoutRun {
    std::vector<float> out[2];
    gs_test::InstanceImage image;
};

void SetUpLivelyInstance(SpringInstance& instance) {
    std::vector<float> h;
    for (int j = 0; j < 32; ++j) h.push_back(0.02f * static_cast<float>(1 + j % 5));
    for (int c = 0; c < 2; ++c) {
        instance.SetMultirate(c, 4, 8, h, {0.6f, 0.4f});
        instance.SetMix(c, 0.6f, 0.7f, 2);
        gs_test::SetLivelyNetwork(instance.Params(c).network);
    }
}

float InputSample(int channel, int32_t t) { return 0.9f * std::sin((0.05f + 0.13f * channel) * static_cast<float>(t)); }

// Separate stride-1 buffers: the reference every other layout must reproduce.
LayoutRun RunContiguous(int channels, int32_t frames) {
    SpringInstance instance(2);
    SetUpLivelyInstance(instance);
    LayoutRun run;
    std::vector<float> in[2];
    for (int c = 0; c < 2; ++c) {
        for (int32_t t = 0; t < frames; ++t) in[c].push_back(InputSample(c, t));
        run.out[c].assign(frames, 0.0f);
    }
    gs_test::Block block;
    for (int c = 0; c < 2; ++c) {
        block.in[c] = in[c].data();
        block.out[c] = run.out[c].data();
    }
    block.in_channels = channels;
    gs_test::Run(gs_test::ProcFor<gs::kPlainSse2Build>, block, frames, instance);
    run.image = gs_test::ImageOf(instance);
    return run;
}

class EntryDescriptors : public testing::TestWithParam<LayoutCase> {};

// Channel c's sample of frame t lies at element c + t * stride of one shared buffer; the
// elements between are neither read (NaN there) nor written (their bits stay).
TEST_P(EntryDescriptors, EachChannelIsReadAndWrittenAtItsOwnPlaces) {
    const LayoutCase& c = GetParam();
    constexpr int32_t kLayoutFrames = 50;
    const LayoutRun want = RunContiguous(c.channels, kLayoutFrames);

    SpringInstance instance(2);
    SetUpLivelyInstance(instance);
    const float gap = std::bit_cast<float>(kGapBits);
    std::vector<float> in_mem(static_cast<size_t>(kLayoutFrames * c.in_stride), gap);
    std::vector<float> out_mem(static_cast<size_t>(kLayoutFrames * c.out_stride), gap);
    std::vector<float>& out_target = c.in_place ? in_mem : out_mem;
    for (int ch = 0; ch < c.channels; ++ch)
        for (int32_t t = 0; t < kLayoutFrames; ++t) in_mem[ch + t * c.in_stride] = InputSample(ch, t);
    gs_test::Block block;
    for (int ch = 0; ch < c.channels; ++ch) {
        block.in[ch] = in_mem.data() + ch;
        block.in_stride[ch] = c.in_stride;
        block.out[ch] = out_target.data() + ch;
        block.out_stride[ch] = c.out_stride;
    }
    block.in_channels = c.channels;
    block.out_channels = c.channels;
    gs_test::Run(gs_test::ProcFor<gs::kPlainSse2Build>, block, kLayoutFrames, instance);

    std::vector<bool> is_sample(out_target.size(), false);
    for (int ch = 0; ch < c.channels; ++ch) {
        for (int32_t t = 0; t < kLayoutFrames; ++t) {
            const size_t at = static_cast<size_t>(ch + t * c.out_stride);
            is_sample[at] = true;
            EXPECT_EQ(std::bit_cast<uint32_t>(out_target[at]), std::bit_cast<uint32_t>(want.out[ch][t]))
                << "channel " << ch << ", frame " << t;
        }
    }
    for (size_t at = 0; at < out_target.size(); ++at) {
        if (is_sample[at]) continue;
        EXPECT_EQ(std::bit_cast<uint32_t>(out_target[at]), kGapBits) << "gap element " << at;
    }
    EXPECT_TRUE(gs_test::ImageOf(instance) == want.image);
}

const LayoutCase kLayoutCases[] = {
    {"mono_stride_2", 1, 2, 2, false},
    {"mono_in_stride_1_out_stride_3", 1, 1, 3, false},
    {"mono_in_place", 1, 1, 1, true},
    {"mono_in_place_stride_2", 1, 2, 2, true},
    {"stereo_interleaved", 2, 2, 2, false},
    {"stereo_interleaved_in_place", 2, 2, 2, true},
    {"stereo_stride_3", 2, 3, 3, false},
};
INSTANTIATE_TEST_SUITE_P(Layouts, EntryDescriptors, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

} // namespace
