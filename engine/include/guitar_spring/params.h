/* GuitarSpringParams: one instance's parameters. Owned and filled by the host, only read
 * by the engine, so several instances may share one. Channel 1's copy of each group lies
 * at a fixed distance after channel 0's; the `unread_*` words are the host's own. */
#pragma once

#include "biquad.h"

GS_EXTERN_C_BEGIN

typedef struct GuitarSpringTapsParams {
    int32_t taps_per_phase; /* n: decimator taps per input sample, interpolator taps per output; < 1 adds nothing */
} GuitarSpringTapsParams;

/* The spring network of one channel; delays count low-rate ticks. */
typedef struct GuitarSpringNetworkParams {
    int32_t coupling_delay_a;  /* read delay of coupling ring A, 0..coupling_last + 1 */
    float a_from_coupling_a;   /* weight of the coupling ring A sample in junction output a */
    int32_t coupling_delay_b;  /* read delay of coupling ring B, 0..coupling_last + 1 */
    float a_from_coupling_b;   /* weight of the coupling ring B sample in a */
    int32_t loop_delay_a;      /* read delay of loop ring A, 0..loop_last + 1 */
    float loop_weight;         /* weight of loop ring A's sample in a and of loop ring B's in b */
    float junction_gain;       /* coupling rings receive their loop sample plus this times a (b) */
    uint32_t unread_0;
    float excitation_gain;     /* weight of the low-rate FIR output y in LoopFilterA's input */
    uint32_t unread_1;
    float loop_feedback_a;     /* weight of a in LoopFilterA's input */
    BiquadCoeffs loop_filter_a;
    uint32_t unread_2;
    BiquadCoeffs tap_filter_a; /* filters a into its own memories only */
    uint32_t unread_3[4];
    float b_from_coupling_b;   /* weight of the coupling ring B sample in b */
    uint32_t unread_4;
    float b_from_coupling_a;   /* weight of the coupling ring A sample in b */
    int32_t loop_delay_b;      /* read delay of loop ring B, 0..loop_last + 1 */
    uint32_t unread_5[5];
    float loop_feedback_b;     /* weight of b, the whole input of LoopFilterB */
    BiquadCoeffs loop_filter_b;
    uint32_t unread_6;
    BiquadCoeffs output_filter; /* filters b into w, the network's output */
} GuitarSpringNetworkParams;

typedef struct GuitarSpringRateMixParams {
    int32_t rate_factor;  /* A: decimation and interpolation factor, a divisor of 512 */
    uint32_t unread_0[2];
    float rate8_gain;     /* scales the interpolator output when rate_factor is exactly 8 */
    uint32_t unread_1;
    int32_t wet_delay;    /* J: 1 takes the wet sample of the same frame, J the one J - 1 frames back, 0 the oldest */
    float dry_gain;       /* weight of the input sample in the mix */
    uint32_t unread_2;
    float wet_gain;       /* weight of the delayed wet sample in the mix */
} GuitarSpringRateMixParams;

typedef struct GuitarSpringLengthParams {
    int32_t low_rate_fir_length; /* m2: taps of the low-rate FIR, at most 512; < 1 gives 0 */
    int32_t decimator_length;    /* f: taps_per_phase * rate_factor, at most 512 */
} GuitarSpringLengthParams;

typedef struct GuitarSpringParams {
    GuitarSpringTapsParams taps_ch0;       /* byte 0 */
    uint8_t unread_0[28];
    GuitarSpringTapsParams taps_ch1;       /* byte 32 */
    uint8_t unread_1[48];
    GuitarSpringNetworkParams network_ch0; /* byte 84 */
    uint8_t unread_2[12];
    GuitarSpringNetworkParams network_ch1; /* byte 284 */
    uint8_t unread_3[28];
    GuitarSpringRateMixParams rate_mix_ch0; /* byte 500 */
    uint8_t unread_4[28];
    GuitarSpringRateMixParams rate_mix_ch1; /* byte 564 */
    uint8_t unread_5[16];
    GuitarSpringLengthParams lengths_ch0;  /* byte 616 */
    GuitarSpringLengthParams lengths_ch1;  /* byte 624 */
} GuitarSpringParams;

/* Distance from channel 0's copy of a group to channel 1's, in bytes. */
#define GS_PARAMS_TAPS_CH1_DISTANCE 32
#define GS_PARAMS_NETWORK_CH1_DISTANCE 200
#define GS_PARAMS_RATE_MIX_CH1_DISTANCE 64
#define GS_PARAMS_LENGTHS_CH1_DISTANCE 8

GS_LAYOUT_ASSERT(sizeof(GuitarSpringNetworkParams) == 188, "network block is bytes 84..271");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, excitation_gain) == 116 - 84, "excitation_gain at 116");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, loop_feedback_a) == 124 - 84, "loop_feedback_a at 124");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, loop_filter_a) == 128 - 84, "loop_filter_a at 128");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, tap_filter_a) == 152 - 84, "tap_filter_a at 152");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, b_from_coupling_b) == 188 - 84, "b_from_coupling_b at 188");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, b_from_coupling_a) == 196 - 84, "b_from_coupling_a at 196");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, loop_delay_b) == 200 - 84, "loop_delay_b at 200");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, loop_feedback_b) == 224 - 84, "loop_feedback_b at 224");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, loop_filter_b) == 228 - 84, "loop_filter_b at 228");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, output_filter) == 252 - 84, "output_filter at 252");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkParams, loop_filter_b) - offsetof(GuitarSpringNetworkParams, loop_filter_a) == 100,
                 "path B's fields lie 100 bytes after path A's");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringRateMixParams) == 36, "rate and mix block is bytes 500..535");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringRateMixParams, rate8_gain) == 12, "rate8_gain at 512");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringRateMixParams, wet_delay) == 20, "wet_delay at 520");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringRateMixParams, dry_gain) == 24, "dry_gain at 524");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringRateMixParams, wet_gain) == 32, "wet_gain at 532");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, taps_ch1) == 32, "channel 1 taps at 32");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, network_ch0) == 84, "network block at 84");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, network_ch1) == 284, "channel 1 network block at 284");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, rate_mix_ch0) == 500, "rate and mix block at 500");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, rate_mix_ch1) == 564, "channel 1 rate and mix block at 564");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, lengths_ch0) == 616, "lengths at 616");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, lengths_ch1) == 624, "channel 1 lengths at 624");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringParams) == 632, "GuitarSpringParams is 632 bytes");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, taps_ch1) - offsetof(GuitarSpringParams, taps_ch0) == GS_PARAMS_TAPS_CH1_DISTANCE, "");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, network_ch1) - offsetof(GuitarSpringParams, network_ch0) == GS_PARAMS_NETWORK_CH1_DISTANCE, "");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, rate_mix_ch1) - offsetof(GuitarSpringParams, rate_mix_ch0) == GS_PARAMS_RATE_MIX_CH1_DISTANCE, "");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringParams, lengths_ch1) - offsetof(GuitarSpringParams, lengths_ch0) == GS_PARAMS_LENGTHS_CH1_DISTANCE, "");

GS_EXTERN_C_END
