#include "default_design.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

#include "filter_design.h"

namespace spring_host {

namespace {

// Delay times of the two paths; channel 1's are a few milliseconds longer so that the two
// channels decorrelate.
struct PathTimes {
    double loop_a_ms, loop_b_ms, coupling_a_ms, coupling_b_ms;
};
constexpr PathTimes kPathTimes[2] = {{37.0, 47.0, 13.0, 19.0}, {41.0, 53.0, 15.0, 22.0}};
constexpr double kPreDelayMs = 10.0;

// Junction: each path keeps kLoopWeight of its own loop sample and takes kCrossCoupling of
// the other path's coupling sample; the coupling rings are written with the loop sample
// minus kLoopWeight times the junction output. With loop feedback up to kMaxFeedback and
// filters whose gain never exceeds 1, the gain around any loop stays below 1.
constexpr float kLoopWeight = 0.6f;
constexpr float kCrossCoupling = 0.6f;
constexpr float kMaxFeedback = 1.08f;

// The low-rate FIR band-limits the input as a spring's transducer does. Its output also
// reaches the wet signal directly, where beside the dry signal it would comb, so it is
// kept quiet and the network is fed the louder.
constexpr double kExcitationCutoffHz = 4500.0;
constexpr int kExcitationTaps = 31;
constexpr float kDirectShare = 0.1f;
constexpr float kNetworkDrive = 3.0f;

constexpr double kButterworthQ = 0.70710678118654752;
constexpr double kLoopDampingHz = 3800.0;   // low-pass in loop A: the tail darkens as it decays
constexpr double kDispersionHz = 2200.0;    // all-pass in loop B: frequency-dependent delay, the chirp
constexpr double kDispersionQ = 0.7;
constexpr double kOutputCentreHz = 1500.0;  // band-pass at the output: the thin, boxy spring tone
constexpr double kOutputQ = 0.6;

constexpr int kMaxTapsPerPhase = 32;

constexpr double kReferenceLowRate = 44100.0 / 4;
constexpr int kMaxRateFactorOctaves = 9; // 512

int32_t Ticks(double ms, double rate) {
    return std::max<int32_t>(1, static_cast<int32_t>(std::lround(ms * rate / 1000.0)));
}

// Keeps a filter frequency below the low rate's Nyquist limit for large rate factors.
double BelowNyquist(double hz, double rate) { return std::min(hz, 0.45 * rate); }

ChannelDesign DesignChannel(const PathTimes& times, double sample_rate, double low_rate, const SpringVoicing& v) {
    ChannelDesign d{};
    GuitarSpringNetworkParams& n = d.network;
    n.loop_delay_a = Ticks(times.loop_a_ms, low_rate);
    n.loop_delay_b = Ticks(times.loop_b_ms, low_rate);
    n.coupling_delay_a = Ticks(times.coupling_a_ms, low_rate);
    n.coupling_delay_b = Ticks(times.coupling_b_ms, low_rate);
    d.loop_ring_entries = std::max(n.loop_delay_a, n.loop_delay_b);
    d.coupling_ring_entries = std::max(n.coupling_delay_a, n.coupling_delay_b);

    n.loop_weight = kLoopWeight;
    n.junction_gain = -kLoopWeight;
    n.a_from_coupling_b = kCrossCoupling;
    n.b_from_coupling_a = kCrossCoupling;
    n.excitation_gain = kNetworkDrive / kDirectShare;
    // The fourth root spreads the tail lengths over the range (at 44.1 kHz and rate
    // factor 4 about 0.8 s at 0.25, 2 s at 0.7, 5.5 s at 1).
    const float feedback = kMaxFeedback * std::sqrt(std::sqrt(v.decay));
    n.loop_feedback_a = feedback;
    n.loop_feedback_b = feedback;
    n.loop_filter_a = CookbookLowPass(BelowNyquist(kLoopDampingHz, low_rate), kButterworthQ, low_rate);
    n.tap_filter_a = n.loop_filter_a;
    n.loop_filter_b = CookbookAllPass(BelowNyquist(kDispersionHz, low_rate), kDispersionQ, low_rate);
    n.output_filter = CookbookBandPass(BelowNyquist(kOutputCentreHz, low_rate), kOutputQ, low_rate);

    const int32_t pre_delay = static_cast<int32_t>(std::lround(kPreDelayMs * sample_rate / 1000.0));
    d.wet_ring_entries = pre_delay + 1;
    d.wet_delay = pre_delay + 1; // reads the sample stored pre_delay frames before
    d.dry_gain = 1.0f;
    // The interpolator fills A - 1 zeros between low-rate samples; the mix makes up for it.
    d.wet_gain = v.wet_level * static_cast<float>(v.rate_factor);
    d.rate8_gain = 1.0f;
    return d;
}

} // namespace

int32_t RateFactorFor(double sample_rate) {
    const long octaves = std::lround(std::log2(sample_rate / kReferenceLowRate));
    return int32_t{1} << std::clamp<long>(octaves, 0, kMaxRateFactorOctaves);
}

std::optional<std::string> VoicingError(const SpringVoicing& v) {
    if (!(v.wet_level >= 0.0f && v.wet_level <= 4.0f)) return "wet level must lie within 0..4";
    if (!(v.decay >= 0.0f && v.decay <= 1.0f)) return "decay must lie within 0..1";
    if (v.rate_factor < 1 || v.rate_factor > 512 || !std::has_single_bit(static_cast<uint32_t>(v.rate_factor)))
        return "rate factor must be one of 1, 2, 4, 8, 16, 32, 64, 128, 256, 512";
    return std::nullopt;
}

SpringDesign DesignSpring(double sample_rate, const SpringVoicing& voicing) {
    if (auto error = VoicingError(voicing)) throw std::invalid_argument(*error);
    if (!(sample_rate >= 1.0)) throw std::invalid_argument("sample rate must be 1 Hz or more");
    SpringDesign design{};
    design.rate_factor = voicing.rate_factor;
    design.taps_per_phase = std::min(kMaxTapsPerPhase, 512 / voicing.rate_factor);
    const double low_rate = sample_rate / voicing.rate_factor;
    // One prototype low-pass cut just below the low rate's Nyquist limit serves both the
    // decimator and the interpolator.
    design.prototype = WindowedSincLowPass(design.taps_per_phase * voicing.rate_factor, 0.45 * low_rate, sample_rate);
    design.low_rate_fir = WindowedSincLowPass(kExcitationTaps, BelowNyquist(kExcitationCutoffHz, low_rate), low_rate);
    for (float& tap : design.low_rate_fir) tap *= kDirectShare;
    for (int c = 0; c < 2; ++c) design.channel[c] = DesignChannel(kPathTimes[c], sample_rate, low_rate, voicing);
    return design;
}

} // namespace spring_host
