/*
 * Derives FIR taps and biquad coefficients in double precision and rounds to float only on the way
 * out. The FIR path shapes a sinc with a Blackman window and rescales it by the tap sum. Each
 * biquad path turns frequency and Q into the same two terms, builds raw coefficients from them and
 * lets one helper divide by a0 and set the field order.
 */
#include "filter_design.h"

#include <cmath>
#include <numbers>

namespace spring_host {

namespace {

constexpr double kPi = std::numbers::pi;

// The limit at 0 is taken by hand because the quotient would be 0/0 there; the middle tap of an
// odd-length filter hits it.
double Sinc(double x) { return x == 0.0 ? 1.0 : std::sin(kPi * x) / (kPi * x); }

double Blackman(int i, int taps) {
    // A single tap would make the divisor below 0.
    if (taps == 1) return 1.0;
    const double phase = 2.0 * kPi * i / (taps - 1);
    return 0.42 - 0.5 * std::cos(phase) + 0.08 * std::cos(2.0 * phase);
}

struct CookbookTerms {
    double cos_w0;
    double alpha;
};

CookbookTerms Terms(double f0_hz, double q, double sample_rate) {
    const double w0 = 2.0 * kPi * f0_hz / sample_rate;
    return {std::cos(w0), std::sin(w0) / (2.0 * q)};
}

BiquadCoeffs Normalised(double b0, double b1, double b2, double a0, double a1, double a2) {
    // The initialiser is positional: b2, b0, b1, a2, a1, so reordering the record's fields would
    // silently swap coefficients.
    return {static_cast<float>(b2 / a0), static_cast<float>(b0 / a0), static_cast<float>(b1 / a0),
            static_cast<float>(a2 / a0), static_cast<float>(a1 / a0)};
}

} // namespace

std::vector<float> WindowedSincLowPass(int taps, double cutoff_hz, double sample_rate) {
    const double fc = cutoff_hz / sample_rate; // cycles per sample
    // Half-integer for even lengths: 4 taps centre on 1.5, which keeps the taps symmetric.
    const double centre = (taps - 1) / 2.0;
    std::vector<double> h(static_cast<size_t>(taps));
    double sum = 0.0;
    for (int i = 0; i < taps; ++i) {
        h[static_cast<size_t>(i)] = 2.0 * fc * Sinc(2.0 * fc * (i - centre)) * Blackman(i, taps);
        sum += h[static_cast<size_t>(i)];
    }
    std::vector<float> out;
    out.reserve(h.size());
    for (double v : h) out.push_back(static_cast<float>(v / sum));
    return out;
}

BiquadCoeffs CookbookLowPass(double f0_hz, double q, double sample_rate) {
    const auto [c, alpha] = Terms(f0_hz, q, sample_rate);
    return Normalised((1.0 - c) / 2.0, 1.0 - c, (1.0 - c) / 2.0, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoeffs CookbookBandPass(double f0_hz, double q, double sample_rate) {
    const auto [c, alpha] = Terms(f0_hz, q, sample_rate);
    return Normalised(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

BiquadCoeffs CookbookAllPass(double f0_hz, double q, double sample_rate) {
    const auto [c, alpha] = Terms(f0_hz, q, sample_rate);
    // The numerator is the denominator reversed, which gives unit gain at every frequency and
    // leaves only the phase to change.
    return Normalised(1.0 - alpha, -2.0 * c, 1.0 + alpha, 1.0 + alpha, -2.0 * c, 1.0 - alpha);
}

} // namespace spring_host
