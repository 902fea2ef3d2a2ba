/*
 * Builds matched engine instances, runs them and compares them bit for bit, so that a two-channel
 * call can be judged against two mono calls. A Rig configures one mono instance per channel and
 * copies each into its channel of the two-channel instance, so both sides start from the same
 * bits. ExpectMonoRoads then predicts the whole sample memory from the mono runs, makes the
 * two-channel call and compares memory, records and rings. Samples live in one pool addressed by
 * offset and stride, which lets inputs and outputs share memory. The instances keep their state
 * between runs, so a comparison holds only if both sides have processed the same input so far.
 */
#include "two_channel_rig.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace two_channel_test {

using gs_test::SpringInstance;

namespace {

// Shared by every instance, as a host shares them between channels: 32 prototype taps
// (the larger need of the two default channels) and a 5-tap low-rate FIR.
struct Tables {
    std::vector<float> h, g;
    Tables() : h(32), g{0.5f, 0.25f, -0.125f, 0.0625f, 0.2f} {
        const double pi = std::acos(-1.0);
        // A sine-squared window: the half-sample shift makes it symmetric and keeps both end taps
        // above zero (about 0.0003). The squares of 32 taps add up to 16, so after the division by
        // 8 the taps sum to about 2.
        for (size_t k = 0; k < h.size(); ++k) {
            const double s = std::sin(pi * (static_cast<double>(k) + 0.5) / static_cast<double>(h.size()));
            h[k] = static_cast<float>(s * s / 8.0);
        }
    }
};
// Built on first use and kept until the program ends, because the instances hold bare pointers
// into these vectors.
Tables& SharedTables() {
    static Tables tables;
    return tables;
}

std::byte* Bytes(void* p) { return static_cast<std::byte*>(p); }
const std::byte* Bytes(const void* p) { return static_cast<const std::byte*>(p); }

// A channel's copy of a group starts at first + channel * distance and stops before end's
// counterpart. With first 100, end 112 and distance 40, channel 1 owns bytes 140 to 151. Source
// and target may be the same record, as when channel 0 is copied onto channel 1.
template <size_t N>
void CopyGroups(const ByteGroup (&groups)[N], const void* from, int from_channel, void* to, int to_channel) {
    for (const ByteGroup& g : groups)
        std::memmove(Bytes(to) + g.first + to_channel * g.distance, Bytes(from) + g.first + from_channel * g.distance,
                     g.end - g.first);
}

// Returns the first group whose bytes differ, or null when all match. Comparing bytes makes equal
// NaN patterns match and tells 0.0 from -0.0. The result points into the caller's array.
template <size_t N>
const ByteGroup* DifferingGroup(const ByteGroup (&groups)[N], const void* a, int channel_a, const void* b,
                                int channel_b) {
    for (const ByteGroup& g : groups)
        if (std::memcmp(Bytes(a) + g.first + channel_a * g.distance, Bytes(b) + g.first + channel_b * g.distance,
                        g.end - g.first) != 0)
            return &g;
    return nullptr;
}

// The five ring vectors that a channel has to itself, const or not as the instance is. The wet
// storage is missing because both channels share one vector, which WetRingOf divides.
// SameChannel's list of names relies on this order.
template <class Instance>
auto StorageOf(Instance& instance, int channel) {
    auto& s = instance.storage[channel];
    return std::array{&s.input_ring, &s.low_in_ring, &s.low_out_ring, &s.coupling_rings, &s.loop_rings};
}

bool SameFloats(std::span<const float> a, std::span<const float> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size_bytes()) == 0;
}

BiquadCoeffs Biquad(float b2, float b0, float b1, float a2, float a1) { return {b2, b0, b1, a2, a1}; }

// Not null, so a mere null check would not keep a kernel from reading through it.
void* const kGarbagePointer = reinterpret_cast<void*>(uintptr_t{0x10});

} // namespace

// The two channels differ in every value, so a parameter taken from the wrong channel can show in
// the output. Their decimators need 8 * 4 = 32 and 4 * 6 = 24 taps, which the shared table of 32
// covers.
ChannelSetup DefaultSetup(int channel) {
    if (channel == 0) return {8, 4, 5, {5, 7, 16}, 1.25f, 0.5f, 3, 0.75f, 1.0f};
    return {4, 6, 3, {3, 4, 24}, 0.8f, 0.9f, 24, 3.0f, 1.2f};
}

// A repeatable noise sequence: the same count and seed give the same samples, since unsigned
// arithmetic wraps. Samples come from the generator's upper bits, as its low bits repeat after
// short periods.
template <class S>
std::vector<S> Signal(size_t count, uint32_t seed) {
    std::vector<S> v(count);
    uint32_t state = seed * 2654435761u + 1u;
    for (S& s : v) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and are spread over about -1.2 to 1.2, beyond full
        // scale so that clipping is exercised. State 0x80000000 gives 0.5 * 2.4 - 1.2 = 0 here,
        // and -32768 in the 16-bit branch, which covers its whole range.
        if constexpr (std::is_same_v<S, float>) s = static_cast<float>(state >> 8) / 16777216.0f * 2.4f - 1.2f;
        else s = static_cast<int16_t>(static_cast<uint16_t>(state >> 16));
    }
    return v;
}
// The template bodies are in this source file, so other test files can link only to the sample
// types instantiated explicitly.
template std::vector<float> Signal(size_t, uint32_t);
template std::vector<int16_t> Signal(size_t, uint32_t);

void Configure(SpringInstance& instance, int channel, const ChannelSetup& setup) {
    gs_test::ChannelParams p = instance.Params(channel);
    p.taps.taps_per_phase = setup.taps_per_phase;
    p.rate_mix.rate_factor = setup.rate_factor;
    p.rate_mix.rate8_gain = setup.rate8_gain;
    p.rate_mix.dry_gain = setup.dry_gain;
    p.rate_mix.wet_gain = setup.wet_gain;
    p.rate_mix.wet_delay = setup.wet_delay;
    // The product must stay within the 32 taps of the shared table: 8 * 4 and 4 * 8 both use it
    // fully.
    p.lengths.decimator_length = setup.taps_per_phase * setup.rate_factor;
    p.lengths.low_rate_fir_length = setup.fir_length;

    // A value of the host's own: the engine only ever stores 0 there.
    instance.State(channel).tick_flag = 0x5EED;

    // One factor gives each channel its own network: it scales the coupling and loop gains and the
    // filters' a1, while the junction and excitation gains stay fixed. At 0.5, loop_feedback_b
    // becomes 0.3.
    const float s = setup.network_scale;
    GuitarSpringNetworkParams& n = p.network;
    n.coupling_delay_a = setup.rings.coupling; // the oldest entry
    n.coupling_delay_b = 1;
    // One entry short of the full ring, so the two loop delays differ: a ring of 7 is read at 6
    // and 7.
    n.loop_delay_a = setup.rings.loop - 1;
    n.loop_delay_b = setup.rings.loop;
    n.a_from_coupling_a = 0.3f * s;
    n.a_from_coupling_b = -0.2f * s;
    n.loop_weight = 0.4f * s;
    n.junction_gain = 0.5f;
    n.excitation_gain = 1.0f;
    n.loop_feedback_a = 0.25f * s;
    n.b_from_coupling_b = 0.35f * s;
    n.b_from_coupling_a = 0.15f * s;
    n.loop_feedback_b = 0.6f * s;
    n.loop_filter_a = Biquad(0.1f, 0.5f, 0.2f, 0.1f, -0.3f * s);
    n.tap_filter_a = Biquad(0.05f, 0.3f, 0.1f, 0.05f, -0.2f * s);
    n.loop_filter_b = Biquad(0.05f, 0.4f, 0.15f, 0.08f, -0.25f * s);
    n.output_filter = Biquad(0.1f, 0.6f, 0.2f, 0.05f, -0.4f * s);

    Tables& tables = SharedTables();
    instance.buffers.prototype_coeffs.data = tables.h.data();
    instance.buffers.low_rate_fir_coeffs.data = tables.g.data();
}

Rig::Rig(const std::array<ChannelSetup, 2>& setups)
    : setup(setups), two(2, setups[0].rings, setups[1].rings),
      mono{SpringInstance(1, setups[0].rings), SpringInstance(1, setups[1].rings)} {
    // The two-channel instance is never configured directly. Copying from the finished mono
    // instances makes the starting bits equal by construction.
    for (int c = 0; c < 2; ++c) {
        Configure(mono[c], 0, setup[c]);
        CopyChannel(mono[c], 0, two, c);
    }
    // CopyChannel moves contents but no buffer descriptors, so the table pointers have to be
    // handed over separately.
    two.buffers.prototype_coeffs = mono[0].buffers.prototype_coeffs;
    two.buffers.low_rate_fir_coeffs = mono[0].buffers.low_rate_fir_coeffs;
}

// Channel 0 has the first W0 + 1 floats; channel 1 has W1 + 1 floats starting at W1 + 1. With last
// indices 49 and 99 these are elements 0 to 49 and 100 to 199, leaving 50 to 99 as a gap. W0 must
// not exceed W1, or the rings overlap.
std::span<float> WetRingOf(SpringInstance& instance, int channel) {
    if (channel == 0) return std::span(instance.wet_rings).first(instance.state.wet_ch0.wet_last + 1);
    const size_t w1 = static_cast<size_t>(instance.state.wet_ch1.wet_last);
    return std::span(instance.wet_rings).subspan(w1 + 1, w1 + 1);
}
std::span<const float> WetRingOf(const SpringInstance& instance, int channel) {
    // Casting const away is harmless: the other overload only reads the state and forms a view,
    // which is returned as const floats.
    return WetRingOf(const_cast<SpringInstance&>(instance), channel);
}

// Both channels need equal ring lengths. A failed ASSERT leaves only this function, so the caller
// carries on with the records already copied and the remaining rings not.
void CopyChannel(const SpringInstance& from, int from_channel, SpringInstance& to, int to_channel) {
    CopyGroups(kParamsGroups, &from.params, from_channel, &to.params, to_channel);
    CopyGroups(kStateGroups, &from.state, from_channel, &to.state, to_channel);
    const auto source = StorageOf(from, from_channel);
    const auto target = StorageOf(to, to_channel);
    for (size_t k = 0; k < source.size(); ++k) {
        ASSERT_EQ(source[k]->size(), target[k]->size()) << "ring storage " << k << " of another length";
        // In place: the buffers keep their addresses, which `to.buffers` points at.
        std::copy(source[k]->begin(), source[k]->end(), target[k]->begin());
    }
    // Taken after the state copy, because each ring is located by the wet_last its record holds at
    // that moment.
    const std::span<const float> wet_from = WetRingOf(from, from_channel);
    const std::span<float> wet_to = WetRingOf(to, to_channel);
    ASSERT_EQ(wet_from.size(), wet_to.size()) << "wet ring of another length";
    std::copy(wet_from.begin(), wet_from.end(), wet_to.begin());
}

::testing::AssertionResult SameChannel(const SpringInstance& a, int channel_a, const SpringInstance& b,
                                       int channel_b) {
    // The reported byte is the group's place in channel 0's copy, even when channel 1 is compared;
    // add the group's distance to find channel 1's.
    if (const ByteGroup* g = DifferingGroup(kParamsGroups, &a.params, channel_a, &b.params, channel_b))
        return ::testing::AssertionFailure() << "params group at byte " << g->first << " differs";
    if (const ByteGroup* g = DifferingGroup(kStateGroups, &a.state, channel_a, &b.state, channel_b))
        return ::testing::AssertionFailure() << "state group at byte " << g->first << " (channel 0) differs";
    const auto rings_a = StorageOf(a, channel_a);
    const auto rings_b = StorageOf(b, channel_b);
    static const char* const kNames[] = {"input_ring", "low_in_ring", "low_out_ring", "coupling_rings", "loop_rings"};
    for (size_t k = 0; k < rings_a.size(); ++k)
        if (!SameFloats(*rings_a[k], *rings_b[k])) return ::testing::AssertionFailure() << kNames[k] << " differs";
    if (!SameFloats(WetRingOf(a, channel_a), WetRingOf(b, channel_b)))
        return ::testing::AssertionFailure() << "wet ring differs";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRecords(const SpringInstance& a, const SpringInstance& b) {
    // Compares the records whole, including bytes that belong to neither channel's groups, which
    // SameChannel passes over. The buffer descriptors are left out, since two instances keep their
    // rings at different addresses.
    if (std::memcmp(&a.params, &b.params, sizeof a.params) != 0)
        return ::testing::AssertionFailure() << "params differ";
    if (std::memcmp(&a.state, &b.state, sizeof a.state) != 0) return ::testing::AssertionFailure() << "state differs";
    if (!SameFloats(a.RingContents(), b.RingContents())) return ::testing::AssertionFailure() << "rings differ";
    return ::testing::AssertionSuccess();
}

template <class S>
::testing::AssertionResult SameBits(const std::vector<S>& actual, const std::vector<S>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " samples, expected " << expected.size();
    // Stops at the first differing sample. Floats print with six digits by default, so two that
    // differ only in their last bits can look alike in the message.
    for (size_t i = 0; i < actual.size(); ++i)
        if (std::memcmp(&actual[i], &expected[i], sizeof(S)) != 0)
            return ::testing::AssertionFailure() << "sample " << i << " is " << +actual[i] << ", expected "
                                                 << +expected[i];
    return ::testing::AssertionSuccess();
}
template ::testing::AssertionResult SameBits(const std::vector<float>&, const std::vector<float>&);
template ::testing::AssertionResult SameBits(const std::vector<int16_t>&, const std::vector<int16_t>&);

// Runs the input as one block on channel 0, continuing from the instance's present state. The
// output goes to a vector of its own, so the caller's input survives. Given a two-channel
// instance, it serves as the mono call between two-channel calls.
template <class S>
std::vector<S> RunMono(SpringInstance& instance, const std::vector<S>& in) {
    std::vector<S> out(in.size());
    gs_test::Block block;
    block.in[0] = const_cast<S*>(in.data());
    block.out[0] = out.data();
    block.format = kFormat<S>;
    gs_test::Run(kProc, block, static_cast<int32_t>(in.size()), instance);
    return out;
}
template std::vector<float> RunMono(SpringInstance&, const std::vector<float>&);
template std::vector<int16_t> RunMono(SpringInstance&, const std::vector<int16_t>&);

RecordPointers PointersOf(SpringInstance& instance) { return {&instance.params, &instance.state, &instance.buffers}; }

// All four places advance by start frames, so consecutive calls on one pool continue the same
// block: 37 frames from 0, then 63 from 37. Returns the frame count that the engine reported.
template <class S>
int32_t RunTwo(RecordPointers records, const TwoChannelCall& call, std::vector<S>& pool, int32_t start,
               int32_t frames, ChannelCounts counts) {
    const bool stereo = call.layout == Layout::Stereo;
    // An override changes only the counts passed to the engine; the descriptors below still follow
    // call.layout.
    const std::array<int32_t, 2> channels = counts.value_or(std::array<int32_t, 2>{stereo ? 2 : 1, 2});
    AudioChannelBuffer in[2]{};
    AudioChannelBuffer out[2]{};
    in[0] = {pool.data() + call.in0.At(start), call.in0.stride, kFormat<S>, {}};
    // Input channel 1's format word is not read: it names the other format.
    constexpr int32_t kOtherFormat = kFormat<S> == SampleFormatFloat32 ? SampleFormatInt16 : SampleFormatFloat32;
    if (stereo) in[1] = {pool.data() + call.in1.At(start), call.in1.stride, kOtherFormat, {}};
    else in[1] = {kGarbagePointer, INT32_MIN, -1, {}};
    out[0] = {pool.data() + call.out0.At(start), call.out0.stride, 0, {}};
    out[1] = {pool.data() + call.out1.At(start), call.out1.stride, 0, {}};
    // An unlikely count to begin with, so a call that never stores frames_out fails the caller's
    // comparison with frames.
    int32_t frames_out = INT32_MIN;
    kProc(in, channels[0], frames, out, channels[1], &frames_out, records.params, records.state, records.buffers);
    return frames_out;
}
template int32_t RunTwo(RecordPointers, const TwoChannelCall&, std::vector<float>&, int32_t, int32_t, ChannelCounts);
template int32_t RunTwo(RecordPointers, const TwoChannelCall&, std::vector<int16_t>&, int32_t, int32_t, ChannelCounts);

// Copies a strided channel out of the pool in frame order: offset 300 with stride 2 takes samples
// 300, 302, 304 and so on. The frame count must not be negative, as it becomes the vector's size.
template <class S>
std::vector<S> Gather(const std::vector<S>& pool, Place place, int32_t frames) {
    std::vector<S> v(static_cast<size_t>(frames));
    for (int32_t t = 0; t < frames; ++t) v[t] = pool[place.At(t)];
    return v;
}
template std::vector<float> Gather(const std::vector<float>&, Place, int32_t);
template std::vector<int16_t> Gather(const std::vector<int16_t>&, Place, int32_t);

template <class S>
void ExpectMonoRoads(Rig& rig, const TwoChannelCall& call, Feed feed1, std::vector<S>& pool, int32_t frames,
                     ChannelCounts counts) {
    // The inputs are gathered and the mono runs finished before the two-channel call, which may
    // overwrite its own inputs. Each mono instance must match its channel on entry; afterwards
    // both sides have advanced by the same frames, so a further check can follow.
    const std::vector<S> x0 = Gather(pool, call.in0, frames);
    const std::vector<S> out0 = RunMono(rig.mono[0], x0);
    // Feed names what channel 1 finds in memory once channel 0 has stored its block: the untouched
    // input 0, its own input, or channel 0's output.
    const std::vector<S> in1 = feed1 == Feed::Input0   ? x0
                               : feed1 == Feed::Input1 ? Gather(pool, call.in1, frames)
                                                       : out0;
    const std::vector<S> out1 = RunMono(rig.mono[1], in1);
    std::vector<S> expected = pool;
    // Channel 1 is stored second, so where both outputs share a place its sample remains. This
    // frame-by-frame order suits outputs that are disjoint or coincide at the same frame.
    for (int32_t t = 0; t < frames; ++t) {
        expected[call.out0.At(t)] = out0[t];
        expected[call.out1.At(t)] = out1[t];
    }
    EXPECT_EQ(RunTwo(rig.two, call, pool, 0, frames, counts), frames);
    // The whole pool is compared, so a write outside the two output places fails as well as a
    // wrong sample.
    EXPECT_TRUE(SameBits(pool, expected)) << "sample memory";
    EXPECT_TRUE(SameChannel(rig.two, 0, rig.mono[0], 0)) << "channel 0";
    EXPECT_TRUE(SameChannel(rig.two, 1, rig.mono[1], 0)) << "channel 1";
}
template void ExpectMonoRoads(Rig&, const TwoChannelCall&, Feed, std::vector<float>&, int32_t, ChannelCounts);
template void ExpectMonoRoads(Rig&, const TwoChannelCall&, Feed, std::vector<int16_t>&, int32_t, ChannelCounts);

} // namespace two_channel_test
