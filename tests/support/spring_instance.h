// A processing instance as a host keeps it: the three records and all storage, sized
// exactly as the host must size them (so a sanitizer catches an index past a ring), in
// the fresh state a host brings them to before the first call.
#pragma once

#include <cstdint>
#include <vector>

#include "guitar_spring/guitar_spring.h"

namespace gs_test {

struct RingLengths {
    int32_t coupling = 4; // entries of each coupling ring
    int32_t loop = 4;     // entries of each loop ring
    int32_t wet = 16;     // entries of the wet ring
};

// Runtime access to one channel's groups (tests pick the channel by number).
struct ChannelParams {
    GuitarSpringTapsParams& taps;
    GuitarSpringNetworkParams& network;
    GuitarSpringRateMixParams& rate_mix;
    GuitarSpringLengthParams& lengths;
};
struct ChannelState {
    GuitarSpringDecimatorState& decimator;
    GuitarSpringNetworkState& network;
    GuitarSpringWetState& wet;
    int32_t& tick_flag;
};
ChannelParams ParamsOf(GuitarSpringParams& p, int channel);
ChannelState StateOf(GuitarSpringState& s, int channel);

class SpringInstance {
public:
    // channels 1 or 2; for two channels the wet storage holds 2 * (W1 + 1) floats.
    explicit SpringInstance(int channels, RingLengths ch0 = {}, RingLengths ch1 = {});
    SpringInstance(const SpringInstance&) = delete;
    SpringInstance& operator=(const SpringInstance&) = delete;

    // Multirate settings of one channel: rate factor A, taps per phase n, the prototype
    // h of n * A taps (the table grows to the larger need of both channels), and the
    // low-rate FIR g.
    void SetMultirate(int channel, int32_t rate_factor, int32_t taps_per_phase, const std::vector<float>& h,
                      const std::vector<float>& g);
    void SetMix(int channel, float dry_gain, float wet_gain, int32_t wet_delay);

    ChannelParams Params(int channel) { return ParamsOf(params, channel); }
    ChannelState State(int channel) { return StateOf(state, channel); }

    // Every ring's storage of one channel and the shared wet storage, for comparisons.
    std::vector<float> RingContents() const;

    GuitarSpringParams params{};
    GuitarSpringState state{};
    GuitarSpringBuffers buffers{};

    std::vector<float> prototype;
    std::vector<float> fir;
    std::vector<float> wet_rings;
    struct ChannelStorage {
        std::vector<float> input_ring, low_in_ring, low_out_ring, coupling_rings, loop_rings;
    } storage[2];

private:
    void PointBuffers();
    int channels_;
};

// Calls `proc` on one block with descriptors built from the arguments.
struct Block {
    void* in[2] = {nullptr, nullptr};
    int32_t in_stride[2] = {1, 1};
    void* out[2] = {nullptr, nullptr};
    int32_t out_stride[2] = {1, 1};
    int32_t format = SampleFormatFloat32;
    int32_t in_channels = 1;
    int32_t out_channels = 1;
};
int32_t Run(GuitarSpringProcFn proc, const Block& block, int32_t frames, SpringInstance& instance);

} // namespace gs_test
