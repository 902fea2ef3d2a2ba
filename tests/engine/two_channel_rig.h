// A two-channel instance beside one mono instance per channel. Each channel of a
// two-channel call must run the mono road on its own groups, so the mono kernel on a
// one-channel instance holding that channel's values is the oracle for it. Channels are
// placed and compared by the record bytes and group distances of the host interface,
// not by the engine's own accessors.
//
// Results are compared bit for bit: the dot products here sum in an order that does not
// depend on where a ring lies in memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "proc_for_build.h"
#include "spring_instance.h"

namespace two_channel_test {

inline constexpr GuitarSpringProcFn kProc = gs_test::ProcFor<gs::kPlainSse2Build>;

// Channel 0's bytes [first, end) of a record; channel 1's copy lies `distance` bytes on.
struct ByteGroup {
    size_t first, end, distance;
};
inline constexpr ByteGroup kParamsGroups[] = {{0, 4, 32}, {84, 272, 200}, {500, 536, 64}, {616, 624, 8}};
inline constexpr ByteGroup kStateGroups[] = {{0, 28, 44}, {120, 256, 160}, {436, 456, 28}, {492, 496, 4}};

// One channel's settings; the two defaults differ in every group, rate factor included.
struct ChannelSetup {
    int32_t rate_factor;
    int32_t taps_per_phase;
    int32_t fir_length;     // a prefix of the shared low-rate FIR table
    gs_test::RingLengths rings;
    float dry_gain, wet_gain;
    int32_t wet_delay;
    float rate8_gain;
    float network_scale;    // varies the network's weights and filters
};
ChannelSetup DefaultSetup(int channel);

template <class S>
inline constexpr int32_t kFormat = std::is_same_v<S, float> ? SampleFormatFloat32 : SampleFormatInt16;
template <class S>
inline constexpr const char* kFormatName = std::is_same_v<S, float> ? "float" : "int16";

// Deterministic test signals: floats reach past full scale so that the clip matters,
// 16-bit samples cover the whole range.
template <class S>
std::vector<S> Signal(size_t count, uint32_t seed);

// Writes a channel's settings into channel `channel` of an instance and points it at the
// shared coefficient tables.
void Configure(gs_test::SpringInstance& instance, int channel, const ChannelSetup& setup);

struct Rig {
    explicit Rig(const std::array<ChannelSetup, 2>& setups = {DefaultSetup(0), DefaultSetup(1)});
    std::array<ChannelSetup, 2> setup;
    gs_test::SpringInstance two;
    gs_test::SpringInstance mono[2];
};

// Two identical rigs over equal sample pools, for running one block two ways.
template <class S>
struct TwinRigs {
    TwinRigs(size_t pool_size, uint32_t seed) : pool(Signal<S>(pool_size, seed)), twin_pool(pool) {}
    Rig rig, twin;
    std::vector<S> pool, twin_pool;
};

// Copies channel `from_channel`'s groups, ring storage and wet ring to channel
// `to_channel` of another (or the same) instance with the same ring lengths.
void CopyChannel(const gs_test::SpringInstance& from, int from_channel, gs_test::SpringInstance& to,
                 int to_channel);
// Channel 0's wet ring from element 0, channel 1's from element W1 + 1.
std::span<float> WetRingOf(gs_test::SpringInstance& instance, int channel);
std::span<const float> WetRingOf(const gs_test::SpringInstance& instance, int channel);

// Same bytes in both channels' groups of params and state, same ring storage and wet ring.
::testing::AssertionResult SameChannel(const gs_test::SpringInstance& a, int channel_a,
                                       const gs_test::SpringInstance& b, int channel_b);
// Every byte of state, every ring and the shared wet storage.
::testing::AssertionResult SameRecords(const gs_test::SpringInstance& a, const gs_test::SpringInstance& b);

template <class S>
::testing::AssertionResult SameBits(const std::vector<S>& actual, const std::vector<S>& expected);

// The mono kernel on channel 0 of `instance`, separate buffers.
template <class S>
std::vector<S> RunMono(gs_test::SpringInstance& instance, const std::vector<S>& in);

// Where a descriptor points into a pool of samples.
struct Place {
    int32_t offset, stride;
    int32_t At(int32_t frame) const { return offset + frame * stride; }
};
enum class Layout { MonoToStereo, Stereo };
struct TwoChannelCall {
    Layout layout;
    Place in0, in1, out0, out1; // in1 is passed as garbage for mono to stereo: it must not be read
};
// in_channels and out_channels; by default 2 and 2 for stereo, 1 and 2 for mono to stereo.
using ChannelCounts = std::optional<std::array<int32_t, 2>>;

struct RecordPointers {
    const GuitarSpringParams* params;
    GuitarSpringState* state;
    const GuitarSpringBuffers* buffers;
};
RecordPointers PointersOf(gs_test::SpringInstance& instance);

// Runs frames [start, start + frames) of `call` over `pool`; returns frames_out.
template <class S>
int32_t RunTwo(RecordPointers records, const TwoChannelCall& call, std::vector<S>& pool, int32_t start,
               int32_t frames, ChannelCounts counts = std::nullopt);
template <class S>
int32_t RunTwo(gs_test::SpringInstance& instance, const TwoChannelCall& call, std::vector<S>& pool, int32_t start,
               int32_t frames, ChannelCounts counts = std::nullopt) {
    return RunTwo(PointersOf(instance), call, pool, start, frames, counts);
}
template <class S>
std::vector<S> Gather(const std::vector<S>& pool, Place place, int32_t frames);

// check(call, sample) for each call and a sample of each format (0.0f, int16_t{}).
template <class Check>
void ForEachCallAndFormat(std::span<const TwoChannelCall> calls, Check check) {
    for (const TwoChannelCall& call : calls) {
        SCOPED_TRACE(call.layout == Layout::Stereo ? "stereo" : "mono to stereo");
        {
            SCOPED_TRACE(kFormatName<float>);
            check(call, 0.0f);
        }
        {
            SCOPED_TRACE(kFormatName<int16_t>);
            check(call, int16_t{});
        }
    }
}

// What channel 1 is fed when buffers share memory.
enum class Feed { Input0, Input1, Output0 };

// Runs `call` over `pool` on the rig's two-channel instance and checks it against the
// mono roads: channel 0 fed input 0, channel 1 fed `feed1`, their output samples stored
// frame by frame, channel 0's before channel 1's, and each channel's records left as
// its mono instance leaves them.
template <class S>
void ExpectMonoRoads(Rig& rig, const TwoChannelCall& call, Feed feed1, std::vector<S>& pool, int32_t frames,
                     ChannelCounts counts = std::nullopt);

} // namespace two_channel_test
