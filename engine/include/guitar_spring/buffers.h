/* GuitarSpringBuffers: thirteen 16-byte elements whose `data` pointers lead to the two
 * coefficient tables (only read) and the ring storage (read and written). The host
 * allocates, zeroes and frees all of it; the engine reads only `data`. */
#pragma once

#include "platform.h"

GS_EXTERN_C_BEGIN

#define GS_MIRRORED_RING_FLOATS 1024 /* a 512-entry ring kept twice */

typedef struct GuitarSpringBuffer {
    float* data;
    uint8_t unread[16 - sizeof(float*)];
} GuitarSpringBuffer;

/* Storage of one channel; channel 1's lies five elements after channel 0's. */
typedef struct GuitarSpringChannelBuffers {
    GuitarSpringBuffer input_ring;     /* GS_MIRRORED_RING_FLOATS floats */
    GuitarSpringBuffer low_in_ring;    /* GS_MIRRORED_RING_FLOATS floats */
    GuitarSpringBuffer low_out_ring;   /* GS_MIRRORED_RING_FLOATS floats */
    GuitarSpringBuffer coupling_rings; /* 2 * (coupling_last + 1) floats: ring A, then ring B */
    GuitarSpringBuffer loop_rings;     /* 2 * (loop_last + 1) floats: ring A, then ring B */
} GuitarSpringChannelBuffers;

typedef struct GuitarSpringBuffers {
    GuitarSpringBuffer prototype_coeffs;    /* h: decimator_length floats (the larger of both channels') */
    GuitarSpringBuffer low_rate_fir_coeffs; /* g: low_rate_fir_length floats (the larger of both channels') */
    GuitarSpringBuffer wet_rings;           /* wet_last + 1 floats; two channels: 2 * (W1 + 1), W0 <= W1 */
    GuitarSpringChannelBuffers channel[2];  /* elements 3..7 and 8..12 */
} GuitarSpringBuffers;

GS_LAYOUT_ASSERT(sizeof(GuitarSpringBuffer) == 16, "GuitarSpringBuffer is 16 bytes on every target");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringBuffer, data) == 0, "data at byte 0");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringBuffers, wet_rings) == 32, "wet_rings is element 2");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringBuffers, channel) == 48, "channel 0's storage starts at element 3");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringChannelBuffers) == 80, "channel 1's storage lies 80 bytes further");
GS_LAYOUT_ASSERT(offsetof(GuitarSpringChannelBuffers, loop_rings) == 64, "loop_rings is element 7 (12)");
GS_LAYOUT_ASSERT(sizeof(GuitarSpringBuffers) == 208, "thirteen elements");

GS_EXTERN_C_END
