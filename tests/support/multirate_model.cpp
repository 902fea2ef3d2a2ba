/*
 * Computes the expected signals stage by stage, each over the whole length before the next begins:
 * decimation, low-rate FIR, interpolation, then mix and clip. Later stages read the earlier
 * vectors through At, so an index before the start gives 0. With 10 frames and A = 4 there are 10
 * / 4 = 2 ticks, and the last two frames still get output from the second.
 */
#include "multirate_model.h"

#include <cstddef>

namespace gs_test {

namespace {

// A signal that is 0 before its first sample (the fresh rings) and past its end.
template <class T>
double At(const std::vector<T>& s, int64_t i) {
    return i >= 0 && i < static_cast<int64_t>(s.size()) ? static_cast<double>(s[static_cast<size_t>(i)]) : 0.0;
}

double Decimated(const MultirateSetup& s, const std::vector<float>& x, int64_t tick) {
    const int64_t a = s.rate_factor, n = s.taps_per_phase, f = n * a;
    const int64_t frame = (tick + 1) * a - 1;
    double d = 0.0;
    for (int64_t j = 0; j < f; ++j) {
        // On the first tick j <= j / n holds only for j = 0 once n is 2 or more; with n = 1 it
        // holds for every j.
        if (tick > 0) {
            d += s.h[static_cast<size_t>(j)] * At(x, frame - f + 1 + j);
        } else if (j <= j / n) {
            d += s.h[static_cast<size_t>(j)] * At(x, j); // first window: only what was written by then
        }
    }
    return d;
}

} // namespace

MultirateTrace ModelMonoRoad(const MultirateSetup& s, const std::vector<float>& x) {
    MultirateTrace t;
    const int64_t a = s.rate_factor, n = s.taps_per_phase;
    const int64_t frames = static_cast<int64_t>(x.size());
    const int64_t ticks = frames / a;
    for (int64_t k = 0; k < ticks; ++k) t.decimated.push_back(Decimated(s, x, k));

    const int64_t m2 = static_cast<int64_t>(s.g.size());
    for (int64_t k = 0; k < ticks; ++k) {
        double y = 0.0;
        for (int64_t e = 0; e < m2; ++e) y += s.g[static_cast<size_t>(e)] * At(t.decimated, k - m2 + 1 + e);
        t.low_rate.push_back(y);
    }

    for (int64_t frame = 0; frame < frames; ++frame) {
        // With A = 4, frame 2 gives 3 / 4 - 1 = -1, and frame 3 gives tick 0 at phase 0, so a
        // tick's own frame already uses its value.
        const int64_t latest = (frame + 1) / a - 1; // before the first tick: -1, every z still 0
        const int64_t phase = (frame + 1) % a;
        double wet = 0.0;
        for (int64_t k = 0; k < n; ++k) wet += s.h[static_cast<size_t>(phase + k * a)] * At(t.low_rate, latest - k);
        if (a == 8) wet *= s.rate8_gain;
        t.wet.push_back(wet);
    }

    const int64_t back = (s.wet_delay == 0 ? s.wet_last + 1 : s.wet_delay) - 1;
    for (int64_t frame = 0; frame < frames; ++frame) {
        const double mix = static_cast<double>(s.dry_gain) * x[static_cast<size_t>(frame)] +
                           static_cast<double>(s.wet_gain) * At(t.wet, frame - back);
        t.mix.push_back(mix);
        t.output.push_back(ModelFloatClip(mix));
    }
    return t;
}

float ModelFloatClip(double mix) {
    constexpr double kUpper = 32767.0 / 32768.0;
    // A NaN fails both comparisons and is returned as NaN.
    if (mix > kUpper) return static_cast<float>(kUpper);
    if (-1.0 > mix) return -1.0f;
    return static_cast<float>(mix);
}

} // namespace gs_test
