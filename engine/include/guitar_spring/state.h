/* GuitarSpringState: one instance's state, owned by the host and read and written by the
 * engine during a call. A fresh instance is all zeros except the `*_last` fields.
 * The `*_last` fields are set by the host and never written by the engine; `unread_*`
 * bytes are never touched. */
#pragma once

#include "biquad.h"

GS_EXTERN_C_BEGIN

typedef struct GuitarSpringDecimatorState {
    int32_t input_last;     /* 511: last index of the mirrored input ring */
    int32_t input_write;    /* next write index of the input ring, 0..511 */
    int32_t decim_coef_pos; /* index of the decimator's next tap (0, n, 2n, ...) */
    int32_t decim_hist_pos; /* element of input_ring that meets the next tap */
    float decim_acc;        /* the decimator's partial sum */
    int32_t low_in_last;    /* 511: last index of the low-rate input ring */
    int32_t low_in_write;   /* next write index of the low-rate input ring */
} GuitarSpringDecimatorState;

typedef struct GuitarSpringNetworkState {
    int32_t coupling_last;  /* last index of each coupling ring (length - 1), >= 0 */
    int32_t coupling_write; /* write index shared by both coupling rings */
    int32_t loop_last;      /* last index of each loop ring (length - 1), >= 0 */
    int32_t loop_write;     /* write index shared by both loop rings */
    BiquadState loop_filter_a_state;
    uint32_t unread_0[2];
    BiquadState tap_filter_a_state;
    uint32_t unread_1[7];
    int32_t coupling_write_copy; /* receives each new coupling_write; never read back */
    uint32_t unread_2;
    int32_t loop_write_copy;     /* receives each new loop_write; never read back */
    BiquadState loop_filter_b_state;
    uint32_t unread_3[2];
    BiquadState output_filter_state;
} GuitarSpringNetworkState;

typedef struct GuitarSpringWetState {
    int32_t low_out_last;  /* 511: last index of the low-rate output ring */
    int32_t low_out_write; /* next write index of the low-rate output ring */
    int32_t interp_phase;  /* interpolator phase, 0..rate_factor - 1; 0 in a fresh instance */
    int32_t wet_last;      /* last index of the wet ring; for channel 1 also where it begins */
    int32_t wet_write;     /* next write index of the wet ring */
} GuitarSpringWetState;

typedef struct GuitarSpringState {
    GuitarSpringDecimatorState decimator_ch0; /* byte 0 */
    uint8_t unread_0[16];
    GuitarSpringDecimatorState decimator_ch1; /* byte 44 */
    uint8_t unread_1[48];
    GuitarSpringNetworkState network_ch0;     /* byte 120 */
    uint8_t unread_2[24];
    GuitarSpringNetworkState network_ch1;     /* byte 280 */
    uint8_t unread_3[20];
    GuitarSpringWetState wet_ch0;             /* byte 436 */
    uint8_t unread_4[8];
    GuitarSpringWetState wet_ch1;             /* byte 464 */
    uint8_t unread_5[8];
    int32_t tick_flag_ch0; /* stored 0 on every frame; never read back */
    int32_t tick_flag_ch1;
} GuitarSpringState;

#define GS_STATE_DECIMATOR_CH1_DISTANCE 44
#define GS_STATE_NETWORK_CH1_DISTANCE 160
#define GS_STATE_WET_CH1_DISTANCE 28
#define GS_STATE_TICK_FLAG_CH1_DISTANCE 4

GS_LAYOUT_ASSERT(sizeof(GuitarSpringDecimatorState) == 28, "input and decimator block is bytes 0..27");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringDecimatorState, decim_acc) == 16, "decim_acc at 16");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringDecimatorState, low_in_write) == 24, "low_in_write at 24");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringNetworkState) == 136, "network block is bytes 120..255");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkState, loop_filter_a_state) == 136 - 120, "loop_filter_a_state at 136");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkState, tap_filter_a_state) == 160 - 120, "tap_filter_a_state at 160");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkState, coupling_write_copy) == 204 - 120, "coupling_write_copy at 204");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkState, loop_write_copy) == 212 - 120, "loop_write_copy at 212");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkState, loop_filter_b_state) == 216 - 120, "loop_filter_b_state at 216");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringNetworkState, output_filter_state) == 240 - 120, "output_filter_state at 240");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringWetState) == 20, "interpolator and wet block is bytes 436..455");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, decimator_ch1) == 44, "channel 1 decimator block at 44");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, network_ch0) == 120, "network block at 120");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, network_ch1) == 280, "channel 1 network block at 280");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, wet_ch0) == 436, "wet block at 436");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, wet_ch1) == 464, "channel 1 wet block at 464");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, tick_flag_ch0) == 492, "tick_flag at 492");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, tick_flag_ch1) == 496, "channel 1 tick_flag at 496");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringState) == 500, "GuitarSpringState is 500 bytes");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, decimator_ch1) - offsetof(GuitarSpringState, decimator_ch0) == GS_STATE_DECIMATOR_CH1_DISTANCE, "");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, network_ch1) - offsetof(GuitarSpringState, network_ch0) == GS_STATE_NETWORK_CH1_DISTANCE, "");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, wet_ch1) - offsetof(GuitarSpringState, wet_ch0) == GS_STATE_WET_CH1_DISTANCE, "");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringState, tick_flag_ch1) - offsetof(GuitarSpringState, tick_flag_ch0) == GS_STATE_TICK_FLAG_CH1_DISTANCE, "");

GS_EXTERN_C_END
