// The two channels of a call share only the coefficient tables and the wet storage:
// each follows its own parameters and state, equal channels stay equal, and a mono call
// in between leaves channel 1 where it stood.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "two_channel_rig.h"

namespace two_channel_test {
namespace {

constexpr TwoChannelCall kStereo{Layout::Stereo, {0, 1}, {200, 1}, {400, 1}, {600, 1}};
constexpr TwoChannelCall kMonoToStereo{Layout::MonoToStereo, {0, 1}, {0, 0}, {400, 1}, {600, 1}};
constexpr TwoChannelCall kCalls[] = {kStereo, kMonoToStereo};
constexpr size_t kPoolSize = 800;

// Rate factor 8 on one channel and 4 on the other, a pure wet path and small signals
// (no clip): each channel ticks on its own frames, and only the rate-8 channel's wet
// sample is scaled, by its own rate8_gain.
TEST(TwoChannelIndependence, EachChannelFollowsItsOwnRateFactor) {
    for (const int eight : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "rate factor 8 on channel " << eight);
        const int four = 1 - eight;
        const auto setups = [&](float rate8_gain) {
            std::array<ChannelSetup, 2> s{DefaultSetup(0), DefaultSetup(1)};
            s[eight].rate_factor = 8, s[eight].taps_per_phase = 4, s[eight].rate8_gain = rate8_gain;
            s[four].rate_factor = 4, s[four].taps_per_phase = 8, s[four].rate8_gain = 0.0f; // would silence it
            for (ChannelSetup& c : s) c.dry_gain = 0.0f, c.wet_gain = 1.0f, c.wet_delay = 1;
            return s;
        };
        const auto quiet_pool = [] {
            std::vector<float> pool = Signal<float>(kPoolSize, 6);
            for (float& x : pool) x /= 16.0f;
            return pool;
        };
        const Place out[2] = {kStereo.out0, kStereo.out1};

        // From the fresh state the rate-4 channel (n 8) ticks on its fourth frame, the
        // rate-8 channel (n 4) not before its eighth.
        Rig first_frames(setups(0.5f));
        std::vector<float> pool = quiet_pool();
        RunTwo(first_frames.two, kStereo, pool, 0, 4);
        EXPECT_EQ(first_frames.two.State(eight).decimator.decim_coef_pos, 16);
        EXPECT_EQ(first_frames.two.State(eight).wet.interp_phase, 4);
        EXPECT_EQ(first_frames.two.State(eight).decimator.low_in_write, 0);
        EXPECT_EQ(first_frames.two.State(four).decimator.decim_coef_pos, 0);
        EXPECT_EQ(first_frames.two.State(four).wet.interp_phase, 1);
        EXPECT_EQ(first_frames.two.State(four).decimator.low_in_write, 1);

        Rig halved(setups(0.5f));
        std::vector<float> halved_pool = quiet_pool();
        ExpectMonoRoads(halved, kStereo, Feed::Input1, halved_pool, 200);
        Rig unit(setups(1.0f));
        std::vector<float> unit_pool = quiet_pool();
        RunTwo(unit.two, kStereo, unit_pool, 0, 200);

        const std::vector<float> scaled_half = Gather(halved_pool, out[eight], 200);
        const std::vector<float> scaled_unit = Gather(unit_pool, out[eight], 200);
        std::vector<float> scaled_unit_halved(scaled_unit);
        for (float& v : scaled_unit_halved) v *= 0.5f;
        ASSERT_LT(*std::max_element(scaled_unit.begin(), scaled_unit.end(),
                                    [](float a, float b) { return std::fabs(a) < std::fabs(b); }),
                  0.9f)
            << "the clip would hide the scale";
        EXPECT_TRUE(SameBits(scaled_half, scaled_unit_halved));

        const std::vector<float> unscaled = Gather(halved_pool, out[four], 200);
        EXPECT_TRUE(SameBits(unscaled, Gather(unit_pool, out[four], 200)));
        EXPECT_TRUE(std::any_of(unscaled.begin(), unscaled.end(), [](float v) { return v != 0.0f; }));
    }
}

// Two-channel, mono, two-channel: channel 1 stays where the first two-channel call left
// it and its second block comes out as without the mono call, while channel 0 runs on
// from the mono call as one mono road.
TEST(TwoChannelIndependence, MonoCallBetweenLeavesChannelOneWhereItStood) {
    ForEachCallAndFormat(kCalls, [](const TwoChannelCall& call, auto sample) {
        using S = decltype(sample);
        TwinRigs<S> runs(kPoolSize, 13);
        Rig &with_mono = runs.rig, &without_mono = runs.twin;
        std::vector<S> &pool = runs.pool, &pool_without = runs.twin_pool;
        const std::vector<S> between = Signal<S>(25, 14);

        RunTwo(with_mono.two, call, pool, 0, 40);
        RunTwo(without_mono.two, call, pool_without, 0, 40);
        const std::vector<S> out0_between = RunMono(with_mono.two, between);
        EXPECT_TRUE(SameChannel(with_mono.two, 1, without_mono.two, 1)) << "after the mono call";
        RunTwo(with_mono.two, call, pool, 40, 50);
        RunTwo(without_mono.two, call, pool_without, 40, 50);

        EXPECT_TRUE(SameBits(Gather(pool, call.out1, 90), Gather(pool_without, call.out1, 90)));
        EXPECT_TRUE(SameChannel(with_mono.two, 1, without_mono.two, 1)) << "at the end";

        std::vector<S> road0 = Gather(pool, call.in0, 40);
        road0.insert(road0.end(), between.begin(), between.end());
        const std::vector<S> rest = Gather(pool, {call.in0.At(40), call.in0.stride}, 50);
        road0.insert(road0.end(), rest.begin(), rest.end());
        const std::vector<S> expected0 = RunMono(with_mono.mono[0], road0);
        std::vector<S> out0 = Gather(pool, call.out0, 40);
        out0.insert(out0.end(), out0_between.begin(), out0_between.end());
        const std::vector<S> out0_rest = Gather(pool, {call.out0.At(40), call.out0.stride}, 50);
        out0.insert(out0.end(), out0_rest.begin(), out0_rest.end());
        EXPECT_TRUE(SameBits(out0, expected0));
        EXPECT_TRUE(SameChannel(with_mono.two, 0, with_mono.mono[0], 0));
    });
}

// Equal values in both channels' groups and rings (a running state, not the fresh one)
// and the same input on both: equal outputs, and the groups stay equal.
TEST(TwoChannelIndependence, EqualChannelsStayEqual) {
    ForEachCallAndFormat(kCalls, [](const TwoChannelCall& call, auto sample) {
        using S = decltype(sample);
        Rig rig({DefaultSetup(0), DefaultSetup(0)});
        RunMono(rig.two, Signal<S>(37, 15)); // channel 0 only
        CopyChannel(rig.two, 0, rig.two, 1);
        ASSERT_TRUE(SameChannel(rig.two, 0, rig.two, 1));

        std::vector<S> pool = Signal<S>(kPoolSize, 16);
        std::copy_n(pool.begin() + call.in0.offset, 200, pool.begin() + kStereo.in1.offset);
        RunTwo(rig.two, call, pool, 0, 200);
        EXPECT_TRUE(SameBits(Gather(pool, call.out0, 200), Gather(pool, call.out1, 200)));
        EXPECT_TRUE(SameChannel(rig.two, 0, rig.two, 1));
    });
}

} // namespace
} // namespace two_channel_test
