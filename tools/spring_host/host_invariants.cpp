/*
 * Tests the records of a fresh instance against the limits on lengths, delays, storage and start
 * values, and returns a sentence for each one broken. A collector gathers the breaches instead of
 * stopping at the first, so one pass reports them together. Each channel is checked through a
 * table of member pointers, then the wet storage that the channels share, and finally whether any
 * storage ranges overlap. Nothing is modified, and the sizes are taken from the caller's
 * capacities, since a bare pointer cannot reveal them.
 */
#include "host_invariants.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace spring_host {

namespace {

constexpr int32_t kMirroredLast = GS_MIRRORED_RING_FLOATS / 2 - 1;

// Collects the breaches of one set of records.
class Checker {
public:
    // The capacities and the output list are held by reference and the elements point into the
    // caller's buffers, so all three must outlive the checker.
    Checker(const GuitarSpringBuffers& buffers, const BufferCapacities& capacities, std::vector<std::string>& out)
        : elements_(BufferElements(buffers)), capacities_(capacities), out_(out) {}

    void SetPrefix(std::string prefix) { prefix_ = std::move(prefix); }

    // A failed condition is recorded and checking goes on, so later checks must not rely on
    // earlier ones having held.
    void Require(bool holds, const std::string& what) {
        if (!holds) out_.push_back(prefix_ + what);
    }

    // Element `element` leads to at least `floats` floats (nothing is needed for 0 or less).
    void Storage(int element, long long floats, const char* name) {
        if (floats <= 0) return;
        Require(elements_[element]->data != nullptr, std::string(name) + " has no storage");
        // Compared as signed 64-bit values, so that the size and the computed need share one type.
        Require(static_cast<long long>(capacities_[element]) >= floats,
                std::string(name) + " holds " + std::to_string(capacities_[element]) + " floats, needs " +
                    std::to_string(floats));
    }

    // No two of the first `count` elements share a float.
    bool Disjoint(int count) const {
        // Once the ranges are sorted by start, any overlap shows up between some pair of
        // neighbours, so comparing neighbours is enough. Ranges are half-open: 0..10 followed by
        // 10..20 only touch and pass, while 0..10 followed by 9..20 fail. Elements with no
        // capacity or a null pointer are left out.
        std::vector<std::pair<const float*, const float*>> ranges;
        for (int k = 0; k < count; ++k)
            if (capacities_[k] > 0 && elements_[k]->data != nullptr)
                ranges.emplace_back(elements_[k]->data, elements_[k]->data + capacities_[k]);
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size(); ++i)
            if (ranges[i].first < ranges[i - 1].second) return false;
        return true;
    }

private:
    std::array<const GuitarSpringBuffer*, kBufferElements> elements_;
    const BufferCapacities& capacities_;
    std::vector<std::string>& out_;
    std::string prefix_;
};

// Compares by value, so a negative zero passes and a NaN fails.
bool AllZero(const BiquadState& s) { return s.x1 == 0.0f && s.x2 == 0.0f && s.y1 == 0.0f && s.y2 == 0.0f; }

// The largest delay equals the ring's entry count: with a last index of 441 the ring has 442
// entries and a delay of 442 is still accepted.
bool DelayFits(int32_t delay, int32_t last) { return delay >= 0 && delay <= last + 1; }

// The member pointers in the channel's table entry select the records, so one body serves both
// channels and only the prefix tells their messages apart.
void CheckChannel(Checker& check, const GuitarSpringParams& params, const GuitarSpringState& state, int c) {
    const ChannelFields& f = kChannelFields[c];
    const int32_t taps = (params.*f.taps).taps_per_phase;
    const GuitarSpringNetworkParams& net = params.*f.network;
    const GuitarSpringRateMixParams& mix = params.*f.rate_mix;
    const GuitarSpringLengthParams& lengths = params.*f.lengths;
    const GuitarSpringDecimatorState& dec = state.*f.decimator;
    const GuitarSpringNetworkState& ns = state.*f.network_state;
    const GuitarSpringWetState& wet = state.*f.wet;
    check.SetPrefix("channel " + std::to_string(c) + ": ");

    const int32_t a = mix.rate_factor;
    // The test for at least 1 must come first: it short-circuits the modulo, which would otherwise
    // divide by zero. The divisors of 512 are exactly the powers of two from 1 to 512.
    check.Require(a >= 1 && a <= 512 && 512 % a == 0, "rate_factor must divide 512");
    // The product is formed in 64 bits, so oversized factors cannot overflow into a length that
    // happens to match.
    check.Require(lengths.decimator_length == static_cast<long long>(taps) * a && lengths.decimator_length <= 512,
                  "decimator_length must equal taps_per_phase * rate_factor and be at most 512");
    check.Require(lengths.low_rate_fir_length <= 512, "low_rate_fir_length must be at most 512");
    check.Storage(kPrototypeElement, lengths.decimator_length, "prototype_coeffs");
    check.Storage(kLowRateFirElement, lengths.low_rate_fir_length, "low_rate_fir_coeffs");

    check.Require(dec.input_last == kMirroredLast && dec.low_in_last == kMirroredLast &&
                      wet.low_out_last == kMirroredLast,
                  "input_last, low_in_last and low_out_last must be 511");
    check.Storage(ChannelElementIndex(c, kInputRing), GS_MIRRORED_RING_FLOATS, "input_ring");
    check.Storage(ChannelElementIndex(c, kLowInRing), GS_MIRRORED_RING_FLOATS, "low_in_ring");
    check.Storage(ChannelElementIndex(c, kLowOutRing), GS_MIRRORED_RING_FLOATS, "low_out_ring");

    check.Require(ns.coupling_last >= 0 && ns.loop_last >= 0 && wet.wet_last >= 0,
                  "coupling_last, loop_last and wet_last must be 0 or more");
    // Two rings of equal length share this element. With a last index of 208 each has 209 entries,
    // so 418 floats are needed; the 64-bit arithmetic keeps the sum and the doubling from
    // overflowing.
    check.Storage(ChannelElementIndex(c, kCouplingRings), 2LL * (ns.coupling_last + 1LL), "coupling_rings");
    check.Storage(ChannelElementIndex(c, kLoopRings), 2LL * (ns.loop_last + 1LL), "loop_rings");

    check.Require(DelayFits(net.coupling_delay_a, ns.coupling_last) &&
                      DelayFits(net.coupling_delay_b, ns.coupling_last),
                  "coupling delays must lie within 0..coupling_last + 1");
    check.Require(DelayFits(net.loop_delay_a, ns.loop_last) && DelayFits(net.loop_delay_b, ns.loop_last),
                  "loop delays must lie within 0..loop_last + 1");
    check.Require(DelayFits(mix.wet_delay, wet.wet_last), "wet_delay must lie within 0..wet_last + 1");

    // The fresh state: every index, position and memory at 0, so that each low-rate tick
    // falls where the decimator's windows stay inside the input ring.
    bool fresh = dec.decim_acc == 0.0f;
    // The last indices are absent from this list because they hold ring lengths and are not 0 in a
    // fresh state.
    for (int32_t v : {dec.input_write, dec.decim_coef_pos, dec.decim_hist_pos, dec.low_in_write, ns.coupling_write,
                      ns.loop_write, wet.low_out_write, wet.interp_phase, wet.wet_write})
        fresh = fresh && v == 0;
    for (const BiquadState* s :
         {&ns.loop_filter_a_state, &ns.loop_filter_b_state, &ns.tap_filter_a_state, &ns.output_filter_state})
        fresh = fresh && AllZero(*s);
    check.Require(fresh, "write indices, decimator fields, interp_phase and filter memories must start at 0");
}

} // namespace

std::vector<std::string> InvariantBreaches(const GuitarSpringParams& params, const GuitarSpringState& state,
                                           const GuitarSpringBuffers& buffers, const BufferCapacities& capacities,
                                           int channels) {
    std::vector<std::string> out;
    Checker check(buffers, capacities, out);
    if (channels != 1 && channels != 2) {
        // Returns at once, because the loop below would index the per-channel table with an
        // unsupported count.
        check.Require(false, "an instance has 1 or 2 channels");
        return out;
    }
    for (int c = 0; c < channels; ++c) CheckChannel(check, params, state, c);

    check.SetPrefix("");
    const int32_t w0 = state.wet_ch0.wet_last;
    const int32_t w1 = state.wet_ch1.wet_last;
    if (channels == 1) {
        check.Storage(kWetRingsElement, w0 + 1LL, "wet_rings");
    } else {
        // Channel 1's ring begins after its own last index; channel 0's must end before it.
        check.Require(w0 <= w1, "channel 0's wet_last must not exceed channel 1's");
        // Both halves are sized by channel 1's ring: with a last index of 441 in channel 1 the
        // element needs 884 floats, even if channel 0's ring is shorter.
        check.Storage(kWetRingsElement, 2LL * (w1 + 1LL), "wet_rings");
    }
    // The channel count is passed as a channel index to get the number of elements to compare, so
    // the check ends with the last channel in use.
    check.Require(check.Disjoint(ChannelElementIndex(channels, kInputRing)), "two storage elements overlap");
    return out;
}

} // namespace spring_host
