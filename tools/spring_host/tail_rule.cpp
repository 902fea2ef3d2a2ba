/*
 * Turns a tail length in seconds into frame counts and finds the frame at which the output has
 * been quiet for long enough. The two rules share one struct, in which a zero quiet length marks
 * the fixed tail. The run of quiet frames is carried from one call of Feed to the next, and one
 * loud sample on either channel resets it.
 */
#include "tail_rule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace spring_host {

namespace {

constexpr double kQuietSeconds = 0.1;
constexpr double kMaxQuietTailSeconds = 60.0;
constexpr float kQuietLevel = 1.58489319e-5f; // -96 dBFS
// On the scale libsndfile reads 16-bit samples at, s / 32768: below -96 dBFS only 0.
constexpr float kQuietInt16 = kQuietLevel * 32768.0f;

int64_t Frames(double seconds, int sample_rate) { return std::llround(seconds * sample_rate); }

bool Quiet(const float* frame, int channels) {
    for (int c = 0; c < channels; ++c)
        if (!(std::fabs(frame[c]) < kQuietLevel)) return false; // NaN is not quiet
    return true;
}

bool Quiet(const int16_t* frame, int channels) {
    for (int c = 0; c < channels; ++c)
        if (!(float(std::abs(frame[c])) < kQuietInt16)) return false;
    return true;
}

// `run` enters with the count from earlier blocks. With 4 needed and 2 carried in, two more quiet
// frames complete it and the result is 2. Testing for equality reports a run once, not again as it
// grows past the needed length.
template <class Sample>
std::optional<int64_t> FirstCompletion(const Sample* samples, int64_t frames, int channels, int64_t needed,
                                       int64_t& run) {
    std::optional<int64_t> completed;
    for (int64_t i = 0; i < frames; ++i) {
        run = Quiet(samples + i * channels, channels) ? run + 1 : 0;
        if (run == needed && !completed) completed = i + 1;
    }
    return completed;
}

} // namespace

TailRule FixedTail(double seconds, int sample_rate) { return {Frames(seconds, sample_rate), 0}; }

// At least one frame, because 0 would mean a fixed tail of the full 60 seconds.
TailRule TailUntilQuiet(int sample_rate) {
    return {Frames(kMaxQuietTailSeconds, sample_rate), std::max<int64_t>(1, Frames(kQuietSeconds, sample_rate))};
}

std::optional<int64_t> QuietRun::Feed(const void* interleaved, int64_t frames) {
    return kind_ == SampleKind::Int16
               ? FirstCompletion(static_cast<const int16_t*>(interleaved), frames, channels_, needed_, run_)
               : FirstCompletion(static_cast<const float*>(interleaved), frames, channels_, needed_, run_);
}

} // namespace spring_host
