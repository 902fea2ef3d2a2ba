// What a two-channel call reads and writes of the host records and the ring storage:
// nothing outside both channels' groups, channel 1's wet ring placed by its own length,
// nothing at all for frames < 1, and the same records however the block is split.
#include <algorithm>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "two_channel_rig.h"

namespace two_channel_test {
namespace {

constexpr TwoChannelCall kCalls[] = {
    {Layout::Stereo, {0, 1}, {300, 2}, {600, 3}, {900, 1}},
    {Layout::MonoToStereo, {0, 2}, {0, 0}, {300, 1}, {600, 3}},
};
constexpr size_t kPoolSize = 1200; // 100 frames at stride 3 per region

// Inclusive byte ranges that the engine never reads (params) or never touches (state),
// both channels' copies.
struct ByteRange {
    size_t first, last;
};
constexpr ByteRange kParamsUnread[] = {
    {4, 31},    {36, 83},   {112, 115}, {120, 123}, {148, 151}, {172, 187}, {192, 195}, {204, 223}, {248, 251},
    {272, 283}, {312, 315}, {320, 323}, {348, 351}, {372, 387}, {392, 395}, {404, 423}, {448, 451}, {472, 499},
    {504, 511}, {516, 519}, {528, 531}, {536, 563}, {568, 575}, {580, 583}, {592, 595}, {600, 615}};
constexpr ByteRange kStateUntouched[] = {
    {28, 43},   {72, 119},  {152, 159}, {176, 203}, {208, 211}, {232, 239}, {256, 279},
    {312, 319}, {336, 363}, {368, 371}, {392, 399}, {416, 435}, {456, 463}, {484, 491}};

// 0xFF bytes read as a NaN, as -1 and as a wild pointer: any read of them shows.
constexpr unsigned char kCanary = 0xFF;

// A record followed by bytes the engine must neither read nor write.
template <class Record>
struct WithTail {
    Record record;
    unsigned char tail[64];
};

template <class Record, size_t N>
std::unique_ptr<WithTail<Record>> CanaryCopy(const Record& record, const ByteRange (&unread)[N]) {
    auto copy = std::make_unique<WithTail<Record>>();
    copy->record = record;
    auto* bytes = reinterpret_cast<unsigned char*>(&copy->record);
    for (const ByteRange& r : unread) std::memset(bytes + r.first, kCanary, r.last - r.first + 1);
    std::memset(copy->tail, kCanary, sizeof copy->tail);
    return copy;
}

// Only the data pointers, so that every other byte of the elements keeps its canary.
void CopyDataPointers(const GuitarSpringBuffers& from, GuitarSpringBuffers& to) {
    to.prototype_coeffs.data = from.prototype_coeffs.data;
    to.low_rate_fir_coeffs.data = from.low_rate_fir_coeffs.data;
    to.wet_rings.data = from.wet_rings.data;
    for (int c = 0; c < 2; ++c) {
        const GuitarSpringChannelBuffers& f = from.channel[c];
        GuitarSpringChannelBuffers& t = to.channel[c];
        t.input_ring.data = f.input_ring.data;
        t.low_in_ring.data = f.low_in_ring.data;
        t.low_out_ring.data = f.low_out_ring.data;
        t.coupling_rings.data = f.coupling_rings.data;
        t.loop_rings.data = f.loop_rings.data;
    }
}

template <class Record>
bool SameBytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

// Canaries in every byte outside both channels' groups, in the unread bytes of all
// thirteen buffer elements and past the ends of the three records: the call gives the
// outputs and records of a call on clean records and leaves every canary as it was.
TEST(TwoChannelRecords, BytesOutsideBothChannelsGroupsAreNeitherReadNorWritten) {
    ForEachCallAndFormat(kCalls, [](const TwoChannelCall& call, auto sample) {
        using S = decltype(sample);
        TwinRigs<S> runs(kPoolSize, 3);
        Rig &clean = runs.rig, &dirty = runs.twin;
        RunTwo(clean.two, call, runs.pool, 0, 100);

        auto params = CanaryCopy(dirty.two.params, kParamsUnread);
        auto state = CanaryCopy(dirty.two.state, kStateUntouched);
        auto buffers = std::make_unique<WithTail<GuitarSpringBuffers>>();
        std::memset(buffers.get(), kCanary, sizeof *buffers);
        CopyDataPointers(dirty.two.buffers, buffers->record);
        const auto params_before = *params;
        const auto buffers_before = *buffers;

        RunTwo(RecordPointers{&params->record, &state->record, &buffers->record}, call, runs.twin_pool, 0, 100);

        EXPECT_TRUE(SameBits(runs.twin_pool, runs.pool)) << "outputs";
        EXPECT_TRUE(SameBytes(*params, params_before)) << "params";
        EXPECT_TRUE(SameBytes(*buffers, buffers_before)) << "buffers";
        const auto expected_state = CanaryCopy(clean.two.state, kStateUntouched);
        EXPECT_TRUE(SameBytes(*state, *expected_state)) << "state";
        EXPECT_TRUE(SameBits(dirty.two.RingContents(), clean.two.RingContents())) << "rings";
    });
}

// Element k of the wet storage, as its bits.
uint32_t BitsAt(const std::vector<float>& wet, size_t k) {
    uint32_t bits;
    std::memcpy(&bits, &wet[k], sizeof bits);
    return bits;
}

// Channel 1's wet ring starts after a ring of its own length, not channel 0's; the
// elements between the two rings are never read or written. Both rings start filled
// with history so that a ring read in the wrong place shows in the output.
TEST(TwoChannelRecords, ChannelOnesWetRingIsPlacedByItsOwnLength) {
    const struct {
        int32_t w0, w1;
    } rows[] = {{49, 99}, {99, 99}, {0, 0}, {0, 7}, {15, 16}};
    constexpr uint32_t kGapBits = 0x7FC5A5A5; // a quiet NaN
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << "W0 " << row.w0 << ", W1 " << row.w1);
        std::array<ChannelSetup, 2> setups{DefaultSetup(0), DefaultSetup(1)};
        const int32_t last[2] = {row.w0, row.w1};
        for (int c = 0; c < 2; ++c) {
            setups[c].rings.wet = last[c] + 1;
            setups[c].wet_delay = last[c]; // reads the history first
        }
        Rig rig(setups);
        ASSERT_EQ(rig.two.wet_rings.size(), 2 * static_cast<size_t>(row.w1 + 1));
        for (int c = 0; c < 2; ++c) {
            const std::vector<float> history = Signal<float>(rig.mono[c].wet_rings.size(), 20 + c);
            std::copy(history.begin(), history.end(), rig.mono[c].wet_rings.begin()); // keeps its address
            CopyChannel(rig.mono[c], 0, rig.two, c);
        }
        for (int32_t k = row.w0 + 1; k <= row.w1; ++k) std::memcpy(&rig.two.wet_rings[k], &kGapBits, 4);

        std::vector<float> pool = Signal<float>(1600, 8);
        ExpectMonoRoads(rig, {Layout::Stereo, {0, 1}, {400, 1}, {800, 1}, {1200, 1}}, Feed::Input1, pool, 400);
        for (int32_t k = row.w0 + 1; k <= row.w1; ++k) EXPECT_EQ(BitsAt(rig.two.wet_rings, k), kGapBits) << k;
    }
}

// frames 0 and -3 after a running start: no sample is read (the input pointers are
// null) or written, and no byte of the records or the rings changes.
TEST(TwoChannelRecords, FramesBelowOneTouchNothing) {
    ForEachCallAndFormat(kCalls, [](const TwoChannelCall& call, auto sample) {
        using S = decltype(sample);
        for (const int32_t frames : {0, -3}) {
            SCOPED_TRACE(frames);
            Rig rig;
            std::vector<S> pool = Signal<S>(kPoolSize, 4);
            RunTwo(rig.two, call, pool, 0, 50);
            const GuitarSpringState state_before = rig.two.state;
            const std::vector<float> rings_before = rig.two.RingContents();
            const std::vector<S> pool_before = pool;

            AudioChannelBuffer in[2] = {{nullptr, 1, kFormat<S>, {}}, {nullptr, 1, kFormat<S>, {}}};
            AudioChannelBuffer out[2] = {{pool.data() + call.out0.At(50), call.out0.stride, 0, {}},
                                         {pool.data() + call.out1.At(50), call.out1.stride, 0, {}}};
            int32_t frames_out = 12345;
            kProc(in, call.layout == Layout::Stereo ? 2 : 1, frames, out, 2, &frames_out, &rig.two.params,
                  &rig.two.state, &rig.two.buffers);

            EXPECT_EQ(frames_out, frames);
            EXPECT_TRUE(SameBytes(rig.two.state, state_before));
            EXPECT_TRUE(SameBits(rig.two.RingContents(), rings_before));
            EXPECT_TRUE(SameBits(pool, pool_before));
        }
    });
}

// One block of 100 frames as one call, as 37 + 63 and as single frames then the rest:
// the same output samples and the same records, both channels.
TEST(TwoChannelRecords, SplitCallsGiveTheSameOutputAndRecords) {
    ForEachCallAndFormat(kCalls, [](const TwoChannelCall& call, auto sample) {
        using S = decltype(sample);
        Rig whole;
        std::vector<S> whole_pool = Signal<S>(kPoolSize, 9);
        const std::vector<S> input = whole_pool;
        RunTwo(whole.two, call, whole_pool, 0, 100);
        for (const std::vector<int32_t>& parts :
             {std::vector<int32_t>{37, 63}, std::vector<int32_t>{1, 1, 1, 97}, std::vector<int32_t>{99, 1}}) {
            SCOPED_TRACE(::testing::Message() << parts.size() << " parts, first " << parts[0]);
            Rig split;
            std::vector<S> split_pool = input;
            int32_t start = 0;
            for (const int32_t frames : parts) {
                RunTwo(split.two, call, split_pool, start, frames);
                start += frames;
            }
            EXPECT_TRUE(SameBits(split_pool, whole_pool));
            EXPECT_TRUE(SameRecords(split.two, whole.two));
        }
    });
}

} // namespace
} // namespace two_channel_test
