// What a call may touch in the host records: never a byte of the parameters, never a
// read-only or unused byte of the state, nothing past a one-channel call's extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "instance_image.h"
#include "lively_network.h"
#include "mono_run.h"
#include "proc_for_build.h"
#include "spring_instance.h"

namespace {

using gs_test::BytesOf;
using gs_test::SpringInstance;

const GuitarSpringProcFn kProc = gs_test::ProcFor<gs::kPlainSse2Build>;

struct ByteRange {
    size_t first, last; // inclusive
};

// The bytes the engine never reads, both channels' copies.
const std::vector<ByteRange> kParamsUnread = {
    {4, 31},    {36, 83},   {112, 115}, {120, 123}, {148, 151}, {172, 187}, {192, 195}, {204, 223}, {248, 251},
    {272, 283}, {312, 315}, {320, 323}, {348, 351}, {372, 387}, {392, 395}, {404, 423}, {448, 451}, {472, 499},
    {504, 511}, {516, 519}, {528, 531}, {536, 563}, {568, 575}, {580, 583}, {592, 595}, {600, 615},
};
const std::vector<ByteRange> kParamsChannel1 = {{32, 35}, {284, 471}, {564, 599}, {624, 631}};
// The bytes the engine neither reads nor writes.
const std::vector<ByteRange> kStateUnused = {
    {28, 43},   {72, 119},  {152, 159}, {176, 203}, {208, 211}, {232, 239}, {256, 279},
    {312, 319}, {336, 363}, {368, 371}, {392, 399}, {416, 435}, {456, 463}, {484, 491},
};
// The last indices, which only the host sets.
const std::vector<ByteRange> kStateReadOnly = {
    {0, 3},     {20, 23},   {120, 123}, {128, 131}, {436, 439}, {448, 451}, // channel 0
    {44, 47},   {64, 67},   {280, 283}, {288, 291}, {464, 467}, {476, 479}, // channel 1
};
const std::vector<ByteRange> kStateChannel1 = {{44, 71}, {280, 415}, {464, 483}, {496, 499}};

void Fill(void* record, const std::vector<ByteRange>& ranges, unsigned char value) {
    auto* bytes = static_cast<unsigned char*>(record);
    for (const ByteRange& r : ranges) std::memset(bytes + r.first, value, r.last - r.first + 1);
}

// Indices of the bytes of `after` that differ from `before` inside the ranges.
std::vector<size_t> Changed(const std::vector<unsigned char>& before, const std::vector<unsigned char>& after,
                            const std::vector<ByteRange>& ranges) {
    std::vector<size_t> changed;
    for (const ByteRange& r : ranges)
        for (size_t b = r.first; b <= r.last; ++b)
            if (before[b] != after[b]) changed.push_back(b);
    return changed;
}

std::vector<ByteRange> Concat(std::vector<ByteRange> a, const std::vector<ByteRange>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool AllBytesAre(const float* p, size_t count, unsigned char value) {
    const std::vector<unsigned char> bytes = BytesOf(p, count);
    return std::all_of(bytes.begin(), bytes.end(), [value](unsigned char b) { return b == value; });
}

std::vector<float> RingsOf(const SpringInstance& instance, int channel) {
    const SpringInstance::ChannelStorage& st = instance.storage[channel];
    std::vector<float> all;
    for (const std::vector<float>* ring :
         {&st.input_ring, &st.low_in_ring, &st.low_out_ring, &st.coupling_rings, &st.loop_rings})
        all.insert(all.end(), ring->begin(), ring->end());
    return all;
}

// Two channels of different rates, every network stage carrying signal. Channel 1's wet
// ring is longer than channel 0's, so wet_rings holds entries that channel 0 never uses.
void SetUpBothChannels(SpringInstance& instance) {
    std::vector<float> h;
    for (int j = 0; j < 32; ++j) h.push_back(0.05f + 0.01f * static_cast<float>(j % 7));
    const int32_t rates[2] = {4, 8};
    for (int c = 0; c < 2; ++c) {
        instance.SetMultirate(c, rates[c], 32 / rates[c], h, {0.5f, 0.3f, 0.2f});
        instance.SetMix(c, 0.7f, 0.8f, 2);
        instance.Params(c).rate_mix.rate8_gain = 1.25f;
        gs_test::SetLivelyNetwork(instance.Params(c).network);
    }
}
constexpr gs_test::RingLengths kChannel0Rings{4, 4, 16};
constexpr gs_test::RingLengths kChannel1Rings{4, 4, 24};

std::vector<float> Signal(int32_t frames, float w) {
    std::vector<float> x;
    for (int32_t t = 0; t < frames; ++t) x.push_back(0.8f * std::sin(w * static_cast<float>(t)));
    return x;
}

// Unread and unused bytes and, for a one-channel call, everything of channel 1 hold 0xFF
// (a NaN as a float, -1 as an index): had the call read any of it, its outputs would
// differ from those of a twin instance that holds zeros there; had it written any, the
// canary would be gone.
TEST(RecordAccess, UnreadBytesAndReadOnlyFieldsStayAsTheHostLeftThem) {
    for (const int channels : {1, 2}) {
        SCOPED_TRACE(testing::Message() << channels << " channel(s)");
        SpringInstance canary(2, kChannel0Rings, kChannel1Rings), twin(2, kChannel0Rings, kChannel1Rings);
        SetUpBothChannels(canary);
        SetUpBothChannels(twin);
        const bool mono = channels == 1;
        const std::vector<ByteRange> params_canary = mono ? Concat(kParamsUnread, kParamsChannel1) : kParamsUnread;
        const std::vector<ByteRange> state_canary = mono ? Concat(kStateUnused, kStateChannel1) : kStateUnused;
        std::vector<std::vector<float>*> channel1_storage;
        if (mono) {
            SpringInstance::ChannelStorage& st = canary.storage[1];
            channel1_storage = {&st.input_ring, &st.low_in_ring, &st.low_out_ring, &st.coupling_rings, &st.loop_rings};
            for (std::vector<float>* ring : channel1_storage)
                std::memset(ring->data(), 0xFF, ring->size() * sizeof(float));
            std::memset(&canary.buffers.channel[1], 0xFF, sizeof canary.buffers.channel[1]);
            std::memset(canary.wet_rings.data() + 16, 0xFF, (canary.wet_rings.size() - 16) * sizeof(float));
        }
        Fill(&canary.params, params_canary, 0xFF);
        Fill(&canary.state, state_canary, 0xFF);
        const gs_test::InstanceImage before = gs_test::ImageOf(canary);
        const gs_test::ReadOnlyImage read_only = gs_test::ReadOnlyImageOf(canary);

        const std::vector<float> x0 = Signal(100, 0.07f), x1 = Signal(100, 0.23f);
        std::vector<float> out[2][2] = {{std::vector<float>(100), std::vector<float>(100)},
                                        {std::vector<float>(100), std::vector<float>(100)}};
        SpringInstance* instances[2] = {&canary, &twin};
        for (int i = 0; i < 2; ++i) {
            gs_test::Block block;
            block.in[0] = const_cast<float*>(x0.data());
            block.in[1] = const_cast<float*>(x1.data());
            block.out[0] = out[i][0].data();
            block.out[1] = out[i][1].data();
            block.in_channels = channels;
            gs_test::Run(kProc, block, 100, *instances[i]);
        }

        EXPECT_EQ(BytesOf(&canary.params), before.params);
        EXPECT_TRUE(read_only == gs_test::ReadOnlyImageOf(canary)) << "buffer array or a coefficient table written";
        const std::vector<unsigned char> state = BytesOf(&canary.state);
        EXPECT_EQ(Changed(before.state, state, state_canary), std::vector<size_t>{});
        EXPECT_EQ(Changed(before.state, state, kStateReadOnly), std::vector<size_t>{});

        for (int c = 0; c < channels; ++c)
            EXPECT_EQ(BytesOf(out[0][c].data(), 100), BytesOf(out[1][c].data(), 100)) << "output channel " << c;
        // Outside the canary the two instances moved on alike; their rings too.
        std::vector<unsigned char> twin_state = BytesOf(&twin.state);
        Fill(twin_state.data(), state_canary, 0xFF);
        EXPECT_EQ(state, twin_state);
        for (int c = 0; c < channels; ++c) EXPECT_EQ(RingsOf(canary, c), RingsOf(twin, c)) << "channel " << c;
        const size_t wet_used = mono ? 16 : canary.wet_rings.size();
        EXPECT_TRUE(std::equal(canary.wet_rings.begin(), canary.wet_rings.begin() + wet_used, twin.wet_rings.begin()));
        for (const std::vector<float>* ring : channel1_storage)
            EXPECT_TRUE(AllBytesAre(ring->data(), ring->size(), 0xFF)) << "channel 1 storage touched";
        if (mono) {
            EXPECT_TRUE(AllBytesAre(canary.wet_rings.data() + 16, canary.wet_rings.size() - 16, 0xFF));
        }
    }
}

// A one-channel call on records that end where its extent ends (bytes 0..623 of the
// parameters, 0..495 of the state, elements 0 to 7 of the buffer array) runs exactly as on
// complete records; the sanitizer build catches any access past those ends.
TEST(RecordAccess, OneChannelCallRunsOnRecordsCutAtItsExtent) {
    SpringInstance complete(1), source(1);
    for (SpringInstance* instance : {&complete, &source}) {
        std::vector<float> h(32, 0.03125f);
        instance->SetMultirate(0, 4, 8, h, {0.5f, 0.5f});
        instance->SetMix(0, 0.5f, 0.9f, 1);
        gs_test::SetLivelyNetwork(instance->params.network_ch0);
    }
    constexpr size_t kParamsExtent = 624, kStateExtent = 496, kBuffersExtent = 8 * sizeof(GuitarSpringBuffer);
    const std::unique_ptr<unsigned char[]> params(new unsigned char[kParamsExtent]);
    const std::unique_ptr<unsigned char[]> state(new unsigned char[kStateExtent]);
    const std::unique_ptr<unsigned char[]> buffers(new unsigned char[kBuffersExtent]);
    std::memcpy(params.get(), &source.params, kParamsExtent);
    std::memcpy(state.get(), &source.state, kStateExtent);
    std::memcpy(buffers.get(), &source.buffers, kBuffersExtent);

    const std::vector<float> x = Signal(300, 0.11f);
    const std::vector<float> want = gs_test::RunMono(kProc, complete, x);
    std::vector<float> in(x), out(x.size());
    AudioChannelBuffer in_buffers[2]{}, out_buffers[2]{};
    in_buffers[0] = {in.data(), 1, SampleFormatFloat32, {0, 0}};
    out_buffers[0] = {out.data(), 1, SampleFormatFloat32, {0, 0}};
    int32_t frames_out = 0;
    kProc(in_buffers, 1, 300, out_buffers, 1, &frames_out, reinterpret_cast<const GuitarSpringParams*>(params.get()),
          reinterpret_cast<GuitarSpringState*>(state.get()),
          reinterpret_cast<const GuitarSpringBuffers*>(buffers.get()));

    EXPECT_EQ(BytesOf(out.data(), out.size()), BytesOf(want.data(), want.size()));
    EXPECT_EQ(BytesOf(state.get(), kStateExtent),
              BytesOf(reinterpret_cast<const unsigned char*>(&complete.state), kStateExtent));
    EXPECT_EQ(RingsOf(source, 0), RingsOf(complete, 0));
    EXPECT_EQ(source.wet_rings, complete.wet_rings);
}

} // namespace
