// Where the host's blocks of interleaved frames come from and go to, in the sample format
// of the call.
#pragma once

#include <cstddef>
#include <cstdint>

namespace spring_host {

enum class SampleKind { Int16, Float32 };

constexpr size_t BytesPerSample(SampleKind kind) { return kind == SampleKind::Int16 ? 2 : 4; }

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // Fills up to `frames` frames; returns how many, 0 at the end.
    virtual int64_t Read(void* interleaved, int64_t frames) = 0;
};

class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void Write(const void* interleaved, int64_t frames) = 0;
};

} // namespace spring_host
