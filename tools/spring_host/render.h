// The host's block loop: one call of the library per block, over an instance it keeps.
#pragma once

#include <cstdint>
#include <functional>

#include "frame_stream.h"
#include "guitar_spring/guitar_spring.h"
#include "instance.h"
#include "tail_rule.h"

namespace spring_host {

struct BlockLayout {
    int in_channels;  // 1 or 2, interleaved in the source
    int out_channels; // 1 or 2, interleaved in the sink; 2 from 1 input is mono to stereo
    SampleKind kind;
};

struct RenderedFrames {
    int64_t input = 0;
    int64_t tail = 0;
};

// Runs `source`, then silence for the tail that `tail` asks for, through the library in
// blocks of `block_frames` (the last ones shorter) into `sink`, calling `progress` with the
// input frames done after each block. Between blocks it throws Interrupted when SIGINT or
// SIGTERM has arrived, and std::runtime_error if the library reports another frame count.
RenderedFrames Render(GuitarSpringProcFn proc, HostInstance& instance, const BlockLayout& layout,
                      int32_t block_frames, FrameSource& source, FrameSink& sink, const TailRule& tail,
                      const std::function<void(int64_t)>& progress);

} // namespace spring_host
