/*
 * Turns a computed design into an instance that is ready to process. The constructor sizes every
 * element, allocates one block, deals out consecutive slices of it, copies the two coefficient
 * tables in, fills each channel's records and then checks the whole. The order matters: the slices
 * are pointers into the block, so it must have its final size before they are dealt out and must
 * not be resized afterwards.
 */
#include "instance.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace spring_host {

namespace {

constexpr int32_t kMirroredLast = GS_MIRRORED_RING_FLOATS / 2 - 1; // 512 entries kept twice

} // namespace

HostInstance::HostInstance(const SpringDesign& design, int channels) : channels_(channels) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("an instance has 1 or 2 channels");

    // Sizes first, then one zeroed allocation: a fresh instance's rings all start at 0.
    capacities_[kPrototypeElement] = design.prototype.size();
    capacities_[kLowRateFirElement] = design.low_rate_fir.size();
    // Two channels: channel 1's wet ring starts right after its own last index, so the
    // storage is twice channel 1's ring.
    capacities_[kWetRingsElement] = channels == 1 ? size_t(design.channel[0].wet_ring_entries)
                                                  : 2 * size_t(design.channel[1].wet_ring_entries);
    for (int c = 0; c < channels; ++c) {
        const ChannelDesign& d = design.channel[c];
        for (ChannelElement e : {kInputRing, kLowInRing, kLowOutRing})
            capacities_[ChannelElementIndex(c, e)] = GS_MIRRORED_RING_FLOATS;
        // Doubled because paths A and B each have a ring, both as long as the longer of the two
        // delays.
        capacities_[ChannelElementIndex(c, kCouplingRings)] = 2 * size_t(d.coupling_ring_entries);
        capacities_[ChannelElementIndex(c, kLoopRings)] = 2 * size_t(d.loop_ring_entries);
    }
    // The size_t start value makes the sum run in size_t instead of int.
    storage_.assign(std::accumulate(capacities_.begin(), capacities_.end(), size_t{0}), 0.0f);

    auto elements = BufferElements(buffers_);
    float* next = storage_.data();
    for (int k = 0; k < kBufferElements; ++k) {
        // An unused element gets null and takes no floats, so the next one starts at the same
        // position.
        elements[k]->data = capacities_[k] == 0 ? nullptr : next;
        next += capacities_[k];
    }
    // The copies need the pointers set just above, and they fit because each table's capacity was
    // taken from its own size.
    std::copy(design.prototype.begin(), design.prototype.end(), buffers_.prototype_coeffs.data);
    std::copy(design.low_rate_fir.begin(), design.low_rate_fir.end(), buffers_.low_rate_fir_coeffs.data);

    for (int c = 0; c < channels; ++c) FillChannel(c, design);

    // Runs last, when records, pointers and capacities are all in place. Throwing from the
    // constructor means no caller ever holds an instance that failed the check; only the first
    // breach is quoted.
    const std::vector<std::string> breaches = InvariantBreaches(params_, state_, buffers_, capacities_, channels);
    if (!breaches.empty()) throw std::logic_error("the parameter design breaks a host limit: " + breaches.front());
}

void HostInstance::FillChannel(int channel, const SpringDesign& design) {
    const ChannelFields& fields = kChannelFields[channel];
    const ChannelDesign& d = design.channel[channel];

    (params_.*fields.taps).taps_per_phase = design.taps_per_phase;
    params_.*fields.network = d.network;
    GuitarSpringRateMixParams& mix = params_.*fields.rate_mix;
    mix.rate_factor = design.rate_factor;
    mix.rate8_gain = d.rate8_gain;
    mix.wet_delay = d.wet_delay;
    mix.dry_gain = d.dry_gain;
    mix.wet_gain = d.wet_gain;
    GuitarSpringLengthParams& lengths = params_.*fields.lengths;
    // The prototype's length is taps per phase times the rate factor, for example 32 * 4 = 128,
    // and the invariant check compares it with that product.
    lengths.decimator_length = static_cast<int32_t>(design.prototype.size());
    lengths.low_rate_fir_length = static_cast<int32_t>(design.low_rate_fir.size());

    // The state is already all zero; only the last indices carry the ring lengths.
    GuitarSpringDecimatorState& decimator = state_.*fields.decimator;
    decimator.input_last = kMirroredLast;
    decimator.low_in_last = kMirroredLast;
    GuitarSpringNetworkState& network = state_.*fields.network_state;
    // Stored as the last valid index, not as a count: 209 entries give 208.
    network.coupling_last = d.coupling_ring_entries - 1;
    network.loop_last = d.loop_ring_entries - 1;
    GuitarSpringWetState& wet = state_.*fields.wet;
    wet.low_out_last = kMirroredLast;
    wet.wet_last = d.wet_ring_entries - 1;
}

} // namespace spring_host
