// Watches the input as the render reads it and, at its end, tells the user what the
// output alone would not: that the input held fewer frames than its header declares
// (a file or a stream cut short), or samples that are not finite, which the reverb
// carries into every later sample.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "frame_stream.h"

namespace spring_host {

class CheckedSource final : public FrameSource {
public:
    // Warnings go to `warnings`, each line starting with `prefix`.
    CheckedSource(FrameSource& source, int channels, SampleKind kind, std::optional<int64_t> declared_frames,
                  std::string prefix, std::ostream& warnings);

    int64_t Read(void* interleaved, int64_t frames) override;

private:
    void Report() const;

    FrameSource& source_;
    int channels_;
    SampleKind kind_;
    std::optional<int64_t> declared_frames_;
    std::string prefix_;
    std::ostream& warnings_;
    int64_t frames_ = 0;
    int64_t non_finite_ = 0;
    int64_t first_non_finite_frame_ = 0;
    bool ended_ = false;
};

} // namespace spring_host
