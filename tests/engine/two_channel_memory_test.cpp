// Which sample each channel of a two-channel call reads and where it stores, including
// hosts that let outputs share memory with inputs: channel 0 finishes, output stored,
// before channel 1 reads.
#include <gtest/gtest.h>

#include "two_channel_rig.h"

namespace two_channel_test {
namespace {

constexpr int32_t kFrames = 96;
constexpr int32_t kRegion = 3 * kFrames; // room for stride 3
constexpr int32_t A = 0, B = kRegion, C = 2 * kRegion, D = 3 * kRegion;
constexpr size_t kPoolSize = 4 * kRegion;

struct SharingCase {
    const char* name;
    TwoChannelCall call;
    Feed feed1;
};
constexpr Place kUnused{0, 0};

constexpr SharingCase kMonoToStereoSeparate{
    "MonoToStereoSeparateStrided", {Layout::MonoToStereo, {A, 3}, kUnused, {B, 2}, {C, 1}}, Feed::Input0};
constexpr SharingCase kStereoSeparate{
    "StereoSeparateStrided", {Layout::Stereo, {A, 1}, {B, 2}, {C, 1}, {D, 3}}, Feed::Input1};

constexpr SharingCase kSharingCases[] = {
    kMonoToStereoSeparate,
    {"MonoToStereoInPlaceOnOutput0", {Layout::MonoToStereo, {A, 1}, kUnused, {A, 1}, {B, 1}}, Feed::Output0},
    {"MonoToStereoInterleavedInPlace", {Layout::MonoToStereo, {A, 2}, kUnused, {A, 2}, {A + 1, 2}}, Feed::Output0},
    {"MonoToStereoOutput1OnInput0", {Layout::MonoToStereo, {A, 1}, kUnused, {B, 1}, {A, 1}}, Feed::Input0},
    kStereoSeparate,
    {"StereoInPlaceSeparateBuffers", {Layout::Stereo, {A, 1}, {B, 1}, {A, 1}, {B, 1}}, Feed::Input1},
    {"StereoInterleavedInPlace", {Layout::Stereo, {A, 2}, {A + 1, 2}, {A, 2}, {A + 1, 2}}, Feed::Input1},
    {"StereoOutput0OnInput1", {Layout::Stereo, {A, 1}, {B, 1}, {B, 1}, {C, 1}}, Feed::Output0},
    {"StereoInterleavedOutput0OnInput1", {Layout::Stereo, {A, 2}, {A + 1, 2}, {A + 1, 2}, {A, 2}}, Feed::Output0},
    {"StereoBothOutputsOnOneBuffer", {Layout::Stereo, {A, 1}, {B, 1}, {C, 1}, {C, 1}}, Feed::Input1},
};

template <class S>
void ExpectCase(const SharingCase& c, ChannelCounts counts = std::nullopt) {
    SCOPED_TRACE(kFormatName<S>);
    Rig rig;
    std::vector<S> pool = Signal<S>(kPoolSize, 11);
    ExpectMonoRoads(rig, c.call, c.feed1, pool, kFrames, counts);
}

// In place, the float channel 1 hears channel 0's clipped output and the 16-bit one hears
// channel 0's 16-bit output converted in again; where channel 0 writes elsewhere, both
// hear the input; where both outputs share memory, channel 1's sample remains.
TEST(TwoChannelMemory, EachChannelHearsWhatTheMemoryHoldsWhenItReads) {
    for (const SharingCase& c : kSharingCases) {
        SCOPED_TRACE(c.name);
        ExpectCase<float>(c);
        ExpectCase<int16_t>(c);
    }
}

// A stereo kernel writes both outputs whatever out_channels says; every in_channels but 2
// with out_channels 2 runs mono to stereo, which never reads input descriptor 1 (it is
// garbage here).
TEST(TwoChannelMemory, ChannelCountsChooseTheKernel) {
    struct Row {
        int32_t in_channels, out_channels;
        const SharingCase& expected;
    };
    const Row rows[] = {{2, 2, kStereoSeparate},       {2, 1, kStereoSeparate},       {2, 0, kStereoSeparate},
                        {2, 6, kStereoSeparate},       {1, 2, kMonoToStereoSeparate}, {3, 2, kMonoToStereoSeparate},
                        {0, 2, kMonoToStereoSeparate}, {-1, 2, kMonoToStereoSeparate}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "in_channels " << row.in_channels << ", out_channels "
                                          << row.out_channels);
        const ChannelCounts counts = std::array{row.in_channels, row.out_channels};
        ExpectCase<float>(row.expected, counts);
        ExpectCase<int16_t>(row.expected, counts);
    }
}

// Both stereo input descriptors on input 0's samples: channel 1 reads the same memory
// after channel 0's store, as mono to stereo does.
TEST(TwoChannelMemory, StereoOnOneInputEqualsMonoToStereo) {
    const struct {
        const char* name;
        Place in, out0, out1;
    } rows[] = {
        {"Separate", {A, 2}, {B, 1}, {C, 3}},
        {"InPlace", {A, 1}, {A, 1}, {B, 1}},
        {"InterleavedInPlace", {A, 2}, {A, 2}, {A + 1, 2}},
    };
    const auto check = [](const auto& row, auto sample) {
        using S = decltype(sample);
        TwinRigs<S> runs(kPoolSize, 5);
        RunTwo(runs.rig.two, {Layout::Stereo, row.in, row.in, row.out0, row.out1}, runs.pool, 0, kFrames);
        RunTwo(runs.twin.two, {Layout::MonoToStereo, row.in, kUnused, row.out0, row.out1}, runs.twin_pool, 0,
               kFrames);
        EXPECT_TRUE(SameBits(runs.pool, runs.twin_pool)) << "stereo against mono to stereo";
        EXPECT_TRUE(SameRecords(runs.rig.two, runs.twin.two));
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        check(row, 0.0f);
        check(row, int16_t{});
    }
}

} // namespace
} // namespace two_channel_test
