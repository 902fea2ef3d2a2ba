// A reference model of one channel's road from the fresh state, with the spring network
// silent (every network weight and coefficient zero, so it returns 0 and z = y). It is
// written from the closed forms of the multirate path, frame numbers in and signals out,
// without rings, indices or partial sums, so that it shares no arithmetic with the engine:
//   tick k falls on frame T = (k + 1) * A - 1;
//   d_k = sum_j h[j] * x[T - f + 1 + j] from the second tick on; the first window pairs
//         h[j] with x[j] only where frame j came no later than frame j / n that read it;
//   y_k = sum_e g[e] * d_{k - m2 + 1 + e};
//   the wet sample of frame T + p is sum_k h[p + k * A] * y_{m - k}, times rate8_gain for
//   A = 8 only;
//   the mix takes the wet sample of J - 1 frames before (wet_last frames for J = 0).
// Sums are formed in double; with dyadic data every value is exact in single precision
// too, so the engine's results must then match to the bit.
#pragma once

#include <cstdint>
#include <vector>

namespace gs_test {

struct MultirateSetup {
    int32_t rate_factor = 4;    // A
    int32_t taps_per_phase = 2; // n; the decimator length f is n * A
    std::vector<float> h;       // prototype, f taps
    std::vector<float> g;       // low-rate FIR; m2 = g.size()
    float rate8_gain = 1.0f;
    float dry_gain = 1.0f;
    float wet_gain = 0.0f;
    int32_t wet_delay = 1; // J
    int32_t wet_last = 15; // the wet ring starts all zero
};

struct MultirateTrace {
    std::vector<double> decimated; // d_k, one per tick
    std::vector<double> low_rate;  // z_k = y_k, one per tick
    std::vector<double> wet;       // full-rate wet sample of each frame, before the wet ring
    std::vector<double> mix;       // dry/wet mix of each frame
    std::vector<float> output;     // the clipped float output of each frame
};

MultirateTrace ModelMonoRoad(const MultirateSetup& setup, const std::vector<float>& x);

// The float output clip: 32767/32768 above it, -1.0 below -1.0, everything else as it is.
float ModelFloatClip(double mix);

} // namespace gs_test
