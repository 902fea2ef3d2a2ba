// Textbook filter formulas the default parameter set is built from: windowed-sinc FIRs
// and the cookbook biquads. Frequencies are in Hz; biquads come out normalised by a0 in
// the record's field order.
#pragma once

#include <vector>

#include "guitar_spring/biquad.h"

namespace spring_host {

// Low-pass FIR of `taps` coefficients: a sinc cut at `cutoff_hz`, Blackman window,
// scaled to a DC gain of exactly 1 (before the rounding to float).
std::vector<float> WindowedSincLowPass(int taps, double cutoff_hz, double sample_rate);

BiquadCoeffs CookbookLowPass(double f0_hz, double q, double sample_rate);
// Band-pass with 0 dB gain at f0.
BiquadCoeffs CookbookBandPass(double f0_hz, double q, double sample_rate);
BiquadCoeffs CookbookAllPass(double f0_hz, double q, double sample_rate);

} // namespace spring_host
