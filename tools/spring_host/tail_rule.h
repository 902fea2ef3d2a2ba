// How much the host renders after the input has ended, feeding the library silence: a
// fixed length, or until the output has died away.
#pragma once

#include <cstdint>
#include <optional>

#include "frame_stream.h"

namespace spring_host {

struct TailRule {
    int64_t max_frames = 0;   // the fixed length, or the longest a tail may run
    int64_t quiet_frames = 0; // 0: exactly max_frames; else stop once the output has been quiet this long
};

// `seconds` of tail (0: the output is as long as the input).
TailRule FixedTail(double seconds, int sample_rate);
// Until the output has stayed below -96 dBFS for 100 ms, at most 60 s.
TailRule TailUntilQuiet(int sample_rate);

// Counts the output frames that stay quiet (below -96 dBFS on every channel; for 16-bit
// samples that is 0), across blocks, so that where the run completes depends on the
// samples alone and not on the block size.
class QuietRun {
public:
    QuietRun(int64_t frames_needed, int channels, SampleKind kind)
        : needed_(frames_needed), channels_(channels), kind_(kind) {}

    // Takes the next `frames` interleaved frames; returns how many of them reach up to and
    // including the first frame that completes the run, if one does.
    std::optional<int64_t> Feed(const void* interleaved, int64_t frames);
    bool complete() const { return run_ >= needed_; }

private:
    int64_t needed_;
    int channels_;
    SampleKind kind_;
    int64_t run_ = 0;
};

} // namespace spring_host
