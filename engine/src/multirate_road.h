// One channel's per-sample road from the input sample x to the delayed wet sample that
// the mix takes: input ring, decimator chunk, on a tick the low-rate FIR and the spring
// network, the polyphase interpolator and the wet ring. Every field is read from the
// records in the frame that uses it; nothing is kept between frames.
#pragma once

#include "channel_records.h"
#include "dot_product.h"
#include "rings.h"
#include "spring_network.h"

namespace gs {

template <int C>
inline float RunMultirateRoad(const Records& records, float x) {
    const ChannelRecords<C> ch{records};
    GuitarSpringDecimatorState& dec = ch.decimator();
    GuitarSpringWetState& wet_state = ch.wet();
    const GuitarSpringChannelBuffers& storage = ch.storage();
    const int32_t n = ch.taps().taps_per_phase;
    const int32_t rate = ch.rate_mix().rate_factor;
    const float* const h = ch.prototype_coeffs();

    const MirroredRing input{storage.input_ring.data, dec.input_last, dec.input_write};
    const int32_t input_next = input.Push(x);

    // One chunk of the decimating FIR; the sample just written is already in the window.
    const int32_t coef_pos = dec.decim_coef_pos;
    const int32_t hist_pos = dec.decim_hist_pos;
    float acc = dec.decim_acc;
    if (n >= 1) acc = acc + Dot(h + coef_pos, storage.input_ring.data + hist_pos, n);

    float wet;
    const MirroredRing low_out{storage.low_out_ring.data, wet_state.low_out_last, wet_state.low_out_write};
    if (coef_pos + n >= ch.lengths().decimator_length) {
        // Low-rate tick: acc is the decimated sample. The next window ends on the upper
        // copy of the entry that the frame of the next tick writes.
        const float decimated = acc;
        dec.decim_hist_pos = input_next + kMirroredEntries - ch.lengths().decimator_length + rate;
        dec.decim_coef_pos = 0;
        ch.tick_flag() = 0;
        dec.decim_acc = 0.0f;

        const MirroredRing low_in{storage.low_in_ring.data, dec.low_in_last, dec.low_in_write};
        const int32_t low_in_next = low_in.Push(decimated);
        const int32_t m2 = ch.lengths().low_rate_fir_length;
        const float y = m2 >= 1 ? Dot(ch.low_rate_fir_coeffs(), low_in.Newest(low_in_next) - (m2 - 1), m2) : 0.0f;

        const float w = SpringNetworkStep(ch.network_params(), ch.network_state(), storage.coupling_rings.data,
                                          storage.loop_rings.data, y);
        const int32_t low_out_next = low_out.Push(w + y);
        wet = DotStridedBackward(h, rate, low_out.Newest(low_out_next), n);
        wet_state.interp_phase = 1;
    } else {
        dec.decim_acc = acc;
        dec.decim_hist_pos = hist_pos + n;
        dec.decim_coef_pos = coef_pos + n;
        ch.tick_flag() = 0;

        const int32_t phase = wet_state.interp_phase;
        wet = DotStridedBackward(h + phase, rate, low_out.Newest(wet_state.low_out_write), n);
        wet_state.interp_phase = phase + 1 < rate ? phase + 1 : 0;
    }

    if (rate == 8) wet = wet * ch.rate_mix().rate8_gain;

    float* const wet_ring = ch.wet_ring();
    const int32_t wet_last = wet_state.wet_last;
    wet_ring[wet_state.wet_write] = wet;
    const int32_t wet_next = AdvanceIndex(wet_state.wet_write, wet_last);
    wet_state.wet_write = wet_next;
    return wet_ring[ReadIndex(wet_next, ch.rate_mix().wet_delay, wet_last)];
}

} // namespace gs
