// The signal rendered when no input is given: a plucked string, which the host follows
// with the reverb's tail as it does any input.
#pragma once

#include <cstdint>
#include <vector>

#include "frame_stream.h"

namespace spring_host {

constexpr int kTestSignalRate = 44100;
constexpr double kPluckSeconds = 0.5; // the burst, faded to exact silence at its end

// Mono float samples at `sample_rate`, the same on every run.
std::vector<float> PluckedBurst(int sample_rate);

// Serves mono float frames from memory.
class MemorySource final : public FrameSource {
public:
    explicit MemorySource(std::vector<float> samples) : samples_(std::move(samples)) {}
    int64_t Read(void* interleaved, int64_t frames) override;
    int64_t frames() const { return static_cast<int64_t>(samples_.size()); }

private:
    std::vector<float> samples_;
    size_t next_ = 0;
};

} // namespace spring_host
