// The built-in parameter set: the textbook filters against their closed forms, and the
// whole design, at both common rates and every rate factor, against the small-gain bound
// that keeps the network stable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

#include "default_design.h"
#include "filter_design.h"

namespace spring_host {
namespace {

constexpr double kPi = std::numbers::pi;

std::complex<double> Response(const BiquadCoeffs& c, double f, double rate) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * kPi * f / rate);
    return (double(c.b0) + double(c.b1) * z1 + double(c.b2) * z1 * z1) /
           (1.0 + double(c.a1) * z1 + double(c.a2) * z1 * z1);
}

double FirMagnitude(const std::vector<float>& h, double f, double rate) {
    std::complex<double> sum = 0.0;
    for (size_t i = 0; i < h.size(); ++i) sum += double(h[i]) * std::polar(1.0, -2.0 * kPi * f / rate * double(i));
    return std::abs(sum);
}

double PeakMagnitude(const BiquadCoeffs& c, double rate) {
    double peak = 0.0;
    for (int k = 0; k <= 4096; ++k) peak = std::max(peak, std::abs(Response(c, rate / 2 * k / 4096, rate)));
    return peak;
}

struct BiquadCase {
    const char* name;
    BiquadCoeffs coeffs;
    double f_hz;
    double magnitude; // closed form at f_hz
};

TEST(FilterDesign, CookbookBiquadsMeetTheirClosedForms) {
    constexpr double fs = 44100.0;
    const BiquadCoeffs low = CookbookLowPass(1000.0, 0.5, fs);
    const BiquadCoeffs band = CookbookBandPass(1000.0, 0.6, fs);
    const BiquadCoeffs all = CookbookAllPass(2000.0, 0.7, fs);
    const BiquadCase cases[] = {
        {"low-pass at DC", low, 0.0, 1.0},        {"low-pass at f0 is Q", low, 1000.0, 0.5},
        {"low-pass at Nyquist", low, fs / 2, 0.0}, {"band-pass at DC", band, 0.0, 0.0},
        {"band-pass at f0", band, 1000.0, 1.0},    {"band-pass at Nyquist", band, fs / 2, 0.0},
        {"all-pass at DC", all, 0.0, 1.0},         {"all-pass at f0", all, 2000.0, 1.0},
        {"all-pass at 9 kHz", all, 9000.0, 1.0},
    };
    for (const BiquadCase& c : cases)
        EXPECT_NEAR(std::abs(Response(c.coeffs, c.f_hz, fs)), c.magnitude, 2e-5) << c.name;
    // The all-pass turns the phase by half a cycle at f0.
    EXPECT_NEAR(std::abs(std::arg(Response(all, 2000.0, fs))), kPi, 1e-4);
}

TEST(FilterDesign, WindowedSincIsASymmetricUnitGainLowPass) {
    constexpr double fs = 48000.0;
    const std::vector<float> h = WindowedSincLowPass(128, 5000.0, fs);
    ASSERT_EQ(h.size(), 128u);
    EXPECT_NEAR(std::accumulate(h.begin(), h.end(), 0.0), 1.0, 1e-6);
    for (size_t i = 0; i < h.size(); ++i) EXPECT_EQ(h[i], h[h.size() - 1 - i]) << i;
    EXPECT_NEAR(FirMagnitude(h, 2000.0, fs), 1.0, 1e-3);
    EXPECT_NEAR(FirMagnitude(h, 5000.0, fs), 0.5, 1e-2); // a windowed sinc is at -6 dB at its cut
    // Past the Blackman window's transition (about 5.5 / taps of the rate) it stops by 70 dB.
    for (double f = 5000.0 + 5.5 / 128 * fs; f < fs / 2; f += 100.0) EXPECT_LT(FirMagnitude(h, f, fs), 3.2e-4) << f;
}

// Largest singular value of a 4 x 4 matrix, by power iteration on its Gram matrix.
double SpectralNorm(const double (&m)[4][4]) {
    double gram[4][4]{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k) gram[i][j] += m[k][i] * m[k][j];
    double v[4] = {1.0, 0.9, 0.8, 0.7};
    double lambda = 0.0;
    for (int iteration = 0; iteration < 2000; ++iteration) {
        double next[4]{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) next[i] += gram[i][j] * v[j];
        lambda = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2] + next[3] * next[3]);
        for (int i = 0; i < 4; ++i) v[i] = next[i] / lambda;
    }
    return std::sqrt(lambda);
}

// The network's four rings hold the delayed loop-filter inputs and coupling values. Per
// tick, from the ring samples (sA, sB, rA, rB): a = w sA + aA rA + aB rB,
// b = w sB + bB rB + bA rA; the loop filters take fa a and fb b, the coupling rings
// sA + g a and sB + g b. Delays and filters of peak gain at most 1 cannot lift a loop
// whose static gain is below 1, so the recirculation dies away whatever the input.
double LoopGainBound(const GuitarSpringNetworkParams& n, double low_rate) {
    const double w = n.loop_weight, g = n.junction_gain;
    const double fa = n.loop_feedback_a, fb = n.loop_feedback_b;
    const double aa = n.a_from_coupling_a, ab = n.a_from_coupling_b;
    const double bb = n.b_from_coupling_b, ba = n.b_from_coupling_a;
    const double m[4][4] = {
        {fa * w, 0.0, fa * aa, fa * ab},
        {0.0, fb * w, fb * ba, fb * bb},
        {1.0 + g * w, 0.0, g * aa, g * ab},
        {0.0, 1.0 + g * w, g * ba, g * bb},
    };
    const double filter_peak =
        std::max({1.0, PeakMagnitude(n.loop_filter_a, low_rate), PeakMagnitude(n.loop_filter_b, low_rate)});
    return SpectralNorm(m) * filter_peak;
}

TEST(DefaultDesign, StableAndSpringLikeAtEveryRateFactor) {
    for (double fs : {44100.0, 48000.0}) {
        for (int32_t a = 1; a <= 512; a *= 2) {
            for (float decay : {0.0f, 0.7f, 1.0f}) {
                SCOPED_TRACE(testing::Message() << fs << " Hz, rate factor " << a << ", decay " << decay);
                const SpringDesign d = DesignSpring(fs, {0.5f, decay, a});
                EXPECT_GE(d.taps_per_phase, 1);
                EXPECT_EQ(d.prototype.size(), size_t(d.taps_per_phase) * a);
                EXPECT_LE(d.prototype.size(), 512u);
                EXPECT_LE(d.low_rate_fir.size(), 512u);
                const double low_rate = fs / a;
                const double tick_ms = 1000.0 / low_rate;
                for (const ChannelDesign& c : d.channel) {
                    EXPECT_LT(LoopGainBound(c.network, low_rate), 1.0);
                    // Ring delays of tens of milliseconds, to within a tick.
                    for (int32_t delay : {c.network.loop_delay_a, c.network.loop_delay_b, c.network.coupling_delay_a,
                                          c.network.coupling_delay_b}) {
                        EXPECT_GE(delay * tick_ms, 10.0 - tick_ms);
                        EXPECT_LE(delay * tick_ms, 60.0 + tick_ms);
                    }
                    EXPECT_EQ(c.dry_gain, 1.0f);
                }
            }
        }
    }
}

// The network's rate stays within a factor of sqrt(2) of 11025 Hz wherever 1..512 reaches.
TEST(DefaultDesign, RateFactorKeepsTheNetworkNear11kHz) {
    const std::pair<double, int32_t> cases[] = {{1000.0, 1},  {8000.0, 1},   {11025.0, 1},   {16000.0, 2},
                                                {22050.0, 2}, {32000.0, 4},  {44100.0, 4},   {48000.0, 4},
                                                {88200.0, 8}, {96000.0, 8},  {192000.0, 16}, {384000.0, 32},
                                                {1e7, 512},   {1e9, 512}};
    for (const auto& [rate, factor] : cases) {
        EXPECT_EQ(RateFactorFor(rate), factor) << rate << " Hz";
        EXPECT_FALSE(VoicingError({0.5f, 0.7f, RateFactorFor(rate)})) << rate << " Hz";
    }
}

TEST(DefaultDesign, RefusesWhatItCannotDesign) {
    EXPECT_FALSE(VoicingError({}));
    EXPECT_FALSE(VoicingError({4.0f, 1.0f, 512}));
    const SpringVoicing bad[] = {{-0.1f, 0.5f, 4}, {4.5f, 0.5f, 4},  {0.5f, -0.1f, 4}, {0.5f, 1.01f, 4},
                                 {0.5f, 0.5f, 0},  {0.5f, 0.5f, 12}, {0.5f, 0.5f, 1024}, {NAN, 0.5f, 4}};
    for (const SpringVoicing& v : bad) {
        EXPECT_TRUE(VoicingError(v)) << v.wet_level << " " << v.decay << " " << v.rate_factor;
        EXPECT_THROW(DesignSpring(44100.0, v), std::invalid_argument);
    }
}

} // namespace
} // namespace spring_host
