/*
 * Builds the records of an instance and keeps the pointers in its buffers record in step with the
 * vectors that own the storage. The constructor sets the last indices, zeroes the rings and then
 * points the buffers at them. SetMultirate can make the shared tables grow, so it points the
 * buffers again, while SetMix changes parameters only. Run wraps a Block in channel descriptors
 * and passes the instance's records to the processing function.
 */
#include "spring_instance.h"

#include <algorithm>

namespace gs_test {

// The result holds references into p, so writing through it changes the record itself. Any channel
// number other than 0 selects channel 1.
ChannelParams ParamsOf(GuitarSpringParams& p, int channel) {
    if (channel == 0) return {p.taps_ch0, p.network_ch0, p.rate_mix_ch0, p.lengths_ch0};
    return {p.taps_ch1, p.network_ch1, p.rate_mix_ch1, p.lengths_ch1};
}

ChannelState StateOf(GuitarSpringState& s, int channel) {
    if (channel == 0) return {s.decimator_ch0, s.network_ch0, s.wet_ch0, s.tick_flag_ch0};
    return {s.decimator_ch1, s.network_ch1, s.wet_ch1, s.tick_flag_ch1};
}

SpringInstance::SpringInstance(int channels, RingLengths ch0, RingLengths ch1) : channels_(channels) {
    const RingLengths lengths[2] = {ch0, ch1};
    for (int c = 0; c < channels; ++c) {
        ChannelState s = State(c);
        s.decimator.input_last = 511;
        s.decimator.low_in_last = 511;
        s.wet.low_out_last = 511;
        // The state keeps the last valid index, not the length: a ring of 4 entries gives 3, and
        // the two coupling rings together take 8 floats.
        s.network.coupling_last = lengths[c].coupling - 1;
        s.network.loop_last = lengths[c].loop - 1;
        s.wet.wet_last = lengths[c].wet - 1;
        ChannelStorage& st = storage[c];
        st.input_ring.assign(GS_MIRRORED_RING_FLOATS, 0.0f);
        st.low_in_ring.assign(GS_MIRRORED_RING_FLOATS, 0.0f);
        st.low_out_ring.assign(GS_MIRRORED_RING_FLOATS, 0.0f);
        st.coupling_rings.assign(2 * static_cast<size_t>(lengths[c].coupling), 0.0f);
        st.loop_rings.assign(2 * static_cast<size_t>(lengths[c].loop), 0.0f);
    }
    // With two channels, channel 1's length alone sizes the shared storage (16 entries give 32
    // floats); channel 0's wet length then sets only its own wet_last.
    wet_rings.assign(channels == 2 ? 2 * static_cast<size_t>(ch1.wet) : static_cast<size_t>(ch0.wet), 0.0f);
    PointBuffers();
}

void SpringInstance::PointBuffers() {
    // An empty table is passed as null explicitly, since data() of an empty vector need not be
    // null.
    buffers.prototype_coeffs.data = prototype.empty() ? nullptr : prototype.data();
    buffers.low_rate_fir_coeffs.data = fir.empty() ? nullptr : fir.data();
    buffers.wet_rings.data = wet_rings.data();
    for (int c = 0; c < channels_; ++c) {
        GuitarSpringChannelBuffers& b = buffers.channel[c];
        ChannelStorage& st = storage[c];
        b.input_ring.data = st.input_ring.data();
        b.low_in_ring.data = st.low_in_ring.data();
        b.low_out_ring.data = st.low_out_ring.data();
        b.coupling_rings.data = st.coupling_rings.data();
        b.loop_rings.data = st.loop_rings.data();
    }
}

void SpringInstance::SetMultirate(int channel, int32_t rate_factor, int32_t taps_per_phase,
                                  const std::vector<float>& h, const std::vector<float>& g) {
    ChannelParams p = Params(channel);
    p.taps.taps_per_phase = taps_per_phase;
    p.rate_mix.rate_factor = rate_factor;
    p.lengths.decimator_length = taps_per_phase * rate_factor;
    p.lengths.low_rate_fir_length = static_cast<int32_t>(g.size());
    // Tables shared by both channels hold the larger need; the rest stays as it was.
    if (h.size() > prototype.size()) prototype.resize(h.size(), 0.0f);
    // The copy replaces the start of a table both channels read, so the second channel set up must
    // bring the same leading values if the first is to keep its own.
    std::copy(h.begin(), h.end(), prototype.begin());
    if (g.size() > fir.size()) fir.resize(g.size(), 0.0f);
    std::copy(g.begin(), g.end(), fir.begin());
    // A resize may have moved the tables, which would leave the old pointers dangling.
    PointBuffers();
}

void SpringInstance::SetMix(int channel, float dry_gain, float wet_gain, int32_t wet_delay) {
    GuitarSpringRateMixParams& m = Params(channel).rate_mix;
    m.dry_gain = dry_gain;
    m.wet_gain = wet_gain;
    m.wet_delay = wet_delay;
}

std::vector<float> SpringInstance::RingContents() const {
    // The wet storage comes first, then five vectors per channel, so contents line up only between
    // instances built with the same channel count and ring lengths.
    std::vector<float> all(wet_rings);
    for (int c = 0; c < channels_; ++c) {
        const ChannelStorage& st = storage[c];
        for (const auto* ring : {&st.input_ring, &st.low_in_ring, &st.low_out_ring, &st.coupling_rings, &st.loop_rings})
            all.insert(all.end(), ring->begin(), ring->end());
    }
    return all;
}

int32_t Run(GuitarSpringProcFn proc, const Block& block, int32_t frames, SpringInstance& instance) {
    AudioChannelBuffer in[2]{};
    AudioChannelBuffer out[2]{};
    for (int c = 0; c < 2; ++c) {
        in[c].samples = block.in[c];
        in[c].stride = block.in_stride[c];
        // Only the first input descriptor carries the format; the second input and both outputs
        // keep 0.
        in[c].format = c == 0 ? block.format : 0;
        out[c].samples = block.out[c];
        out[c].stride = block.out_stride[c];
    }
    // If proc leaves the count unwritten, the caller gets this value instead of a plausible frame
    // count.
    int32_t frames_out = -12345;
    proc(in, block.in_channels, frames, out, block.out_channels, &frames_out, &instance.params, &instance.state,
         &instance.buffers);
    return frames_out;
}

} // namespace gs_test
