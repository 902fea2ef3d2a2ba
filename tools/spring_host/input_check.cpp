/*
 * Hands blocks on unchanged while keeping running totals of frames and of float samples that are
 * NaN or infinite. Read does the counting, and the first read that yields nothing makes it call
 * Report, so a run that stops earlier prints no warning.
 */
#include "input_check.h"

#include <cmath>

namespace spring_host {

CheckedSource::CheckedSource(FrameSource& source, int channels, SampleKind kind,
                             std::optional<int64_t> declared_frames, std::string prefix, std::ostream& warnings)
    : source_(source), channels_(channels), kind_(kind), declared_frames_(declared_frames),
      prefix_(std::move(prefix)), warnings_(warnings) {}

int64_t CheckedSource::Read(void* interleaved, int64_t frames) {
    const int64_t got = source_.Read(interleaved, frames);
    if (kind_ == SampleKind::Float32) { // every 16-bit sample is finite
        const float* samples = static_cast<const float*>(interleaved);
        for (int64_t i = 0; i < got * channels_; ++i) {
            if (std::isfinite(samples[i])) continue;
            // frames_ still excludes this block, so the sum is a position in the whole input:
            // after 256 earlier frames, stereo index 7 gives 256 + 7 / 2 = 259.
            if (non_finite_++ == 0) first_non_finite_frame_ = frames_ + i / channels_;
        }
    }
    frames_ += got;
    // Reads past the end return 0 again; ended_ keeps the warnings from being repeated.
    if (got == 0 && !ended_) {
        ended_ = true;
        Report();
    }
    return got;
}

void CheckedSource::Report() const {
    if (declared_frames_ && *declared_frames_ > frames_)
        warnings_ << prefix_ << "header declares " << *declared_frames_ << " frames, file holds " << frames_
                  << "; rendering the " << frames_ << " present\n";
    if (non_finite_ == 1)
        warnings_ << prefix_ << "1 sample is not finite (NaN or infinity), at frame " << first_non_finite_frame_
                  << "\n";
    else if (non_finite_ > 1)
        warnings_ << prefix_ << non_finite_ << " samples are not finite (NaN or infinity), the first at frame "
                  << first_non_finite_frame_ << "\n";
}

} // namespace spring_host
