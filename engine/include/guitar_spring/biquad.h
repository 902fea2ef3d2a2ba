/* Direct-form-I biquad coefficients and memories, as embedded in the host records.
 * The field order is binding (b2 first, a1 last). */
#pragma once

#include "platform.h"

GS_EXTERN_C_BEGIN

typedef struct BiquadCoeffs {
    float b2; /* weight of the input two ticks back */
    float b0; /* weight of the current input */
    float b1; /* weight of the previous input */
    float a2; /* subtracted weight of the output two ticks back */
    float a1; /* subtracted weight of the previous output */
} BiquadCoeffs;

typedef struct BiquadState {
    float x1; /* previous input */
    float x2; /* input two ticks back */
    float y2; /* output two ticks back */
    float y1; /* previous output */
} BiquadState;

GS_LAYOUT_ASSERT(sizeof(BiquadCoeffs) == 20, "BiquadCoeffs is 5 floats");
GS_LAYOUT_ASSERT(offsetof(BiquadCoeffs, b0) == 4 && offsetof(BiquadCoeffs, a1) == 16, "BiquadCoeffs order");
GS_LAYOUT_ASSERT(sizeof(BiquadState) == 16, "BiquadState is 4 floats");
GS_LAYOUT_ASSERT(offsetof(BiquadState, x2) == 4 && offsetof(BiquadState, y1) == 12, "BiquadState order");

GS_EXTERN_C_END
