// The fresh instance the host builds for the library, and the limit checks it must pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "default_design.h"
#include "instance.h"

namespace spring_host {
namespace {

bool AllZero(const GuitarSpringBuffer& b, size_t floats) {
    return std::all_of(b.data, b.data + floats, [](float v) { return v == 0.0f; });
}

// One design serves both layouts. An empty breach list means that the library's limits hold; the
// lines after it pin exact sizes and contents.
TEST(HostInstance, FreshRecordsAndStorageAsTheLibraryExpects) {
    const SpringDesign design = DesignSpring(48000.0, {});
    for (int channels : {1, 2}) {
        SCOPED_TRACE(testing::Message() << channels << " channels");
        const HostInstance instance(design, channels);
        const GuitarSpringState& s = instance.state();
        const GuitarSpringBuffers& b = instance.buffers();
        const BufferCapacities& cap = instance.capacities();
        EXPECT_TRUE(InvariantBreaches(instance.params(), s, b, cap, channels).empty());

        EXPECT_EQ(s.decimator_ch0.input_last, 511);
        EXPECT_EQ(s.wet_ch0.low_out_last, 511);
        // An input_last of 511 means 512 entries, and the element holds twice that many floats.
        EXPECT_EQ(cap[ChannelElementIndex(0, kInputRing)], 1024u);
        EXPECT_EQ(cap[ChannelElementIndex(0, kLoopRings)], 2u * design.channel[0].loop_ring_entries);
        // A second channel's wet ring starts after its own last index: twice its length.
        const size_t wet_floats = channels == 1 ? s.wet_ch0.wet_last + 1u : 2u * (s.wet_ch1.wet_last + 1u);
        // Both channels share this one element. If wet_last were 999, one channel would need 1000
        // floats and two would need 2000.
        EXPECT_EQ(cap[kWetRingsElement], wet_floats);
        // Comparing two booleans checks both directions: the second channel's pointer is null with
        // one channel and set with two.
        EXPECT_EQ(b.channel[1].input_ring.data == nullptr, channels == 1);

        EXPECT_TRUE(std::equal(design.prototype.begin(), design.prototype.end(), b.prototype_coeffs.data));
        EXPECT_TRUE(std::equal(design.low_rate_fir.begin(), design.low_rate_fir.end(), b.low_rate_fir_coeffs.data));
        const auto elements = BufferElements(b);
        // The walk starts at the wet rings, past the coefficient tables, and stops before the
        // input ring of the first channel not in use. With one channel that is channel 1, whose
        // input ring has no storage.
        for (int k = kWetRingsElement; k < ChannelElementIndex(channels, kInputRing); ++k)
            EXPECT_TRUE(AllZero(*elements[k], cap[k])) << "ring storage element " << k;
    }
}

// An editable copy of what InvariantBreaches takes. The buffer records hold pointers, so a copy
// still shares its samples with the instance it came from; cases change pointers, counts and
// settings, not samples, and the instance must outlive the copy.
struct Records {
    GuitarSpringParams params;
    GuitarSpringState state;
    GuitarSpringBuffers buffers;
    BufferCapacities capacities;
};

// `said` is a fragment of the expected message, and `channels` picks the mono or stereo instance
// that `breach` then spoils.
struct BreachCase {
    const char* said;
    int channels;
    std::function<void(Records&)> breach;
};

TEST(HostInvariants, EachBrokenLimitIsNamed) {
    const SpringDesign design = DesignSpring(44100.0, {});
    const HostInstance mono(design, 1);
    const HostInstance stereo(design, 2);
    // Several values go just past an edge: if wet_last were 999, the ring would have 1000 entries
    // and the wet_delay case would ask for 1001. The overlap case starts one ring 8 floats into
    // another.
    const BreachCase cases[] = {
        {"rate_factor must divide 512", 1,
         [](Records& r) {
             r.params.rate_mix_ch0.rate_factor = 3;
             // The length follows the new factor, so the product rule still holds and the
             // divisibility rule is the one broken here.
             r.params.lengths_ch0.decimator_length = 3 * r.params.taps_ch0.taps_per_phase;
         }},
        {"decimator_length must equal", 1, [](Records& r) { r.params.lengths_ch0.decimator_length -= 1; }},
        {"low_rate_fir_length must be at most 512", 1,
         [](Records& r) { r.params.lengths_ch0.low_rate_fir_length = 513; }},
        {"must be 511", 1, [](Records& r) { r.state.decimator_ch0.input_last = 512; }},
        {"wet_delay must lie within", 1,
         [](Records& r) { r.params.rate_mix_ch0.wet_delay = r.state.wet_ch0.wet_last + 2; }},
        {"loop delays", 1, [](Records& r) { r.params.network_ch0.loop_delay_b = -1; }},
        {"coupling_rings holds", 1, [](Records& r) { r.capacities[ChannelElementIndex(0, kCouplingRings)] -= 1; }},
        {"input_ring has no storage", 1, [](Records& r) { r.buffers.channel[0].input_ring.data = nullptr; }},
        {"must start at 0", 1, [](Records& r) { r.state.wet_ch0.interp_phase = 1; }},
        {"must start at 0", 1, [](Records& r) { r.state.network_ch0.output_filter_state.y1 = 0.5f; }},
        {"overlap", 1,
         [](Records& r) { r.buffers.channel[0].low_in_ring.data = r.buffers.channel[0].input_ring.data + 8; }},
        {"channel 1: coupling delays", 2,
         [](Records& r) { r.params.network_ch1.coupling_delay_a = r.state.network_ch1.coupling_last + 2; }},
        {"must not exceed channel 1's", 2,
         [](Records& r) { r.state.wet_ch0.wet_last = r.state.wet_ch1.wet_last + 1; }},
        {"wet_rings holds", 2, [](Records& r) { r.capacities[kWetRingsElement] -= 1; }},
    };
    for (const BreachCase& c : cases) {
        const HostInstance& source = c.channels == 1 ? mono : stereo;
        // A fresh copy for each case keeps one breach from leaking into the next.
        Records r{source.params(), source.state(), source.buffers(), source.capacities()};
        c.breach(r);
        const std::vector<std::string> breaches =
            InvariantBreaches(r.params, r.state, r.buffers, r.capacities, c.channels);
        // One bad value may break more than one rule, so the expected text may be in any of the
        // messages, and extra ones do not fail the case.
        EXPECT_TRUE(std::any_of(breaches.begin(), breaches.end(),
                                [&](const std::string& b) { return b.find(c.said) != std::string::npos; }))
            << c.said << " not in " << testing::PrintToString(breaches);
    }
}

} // namespace
} // namespace spring_host
