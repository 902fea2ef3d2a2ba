// The host's block loop: one call of the library per block, over an instance it keeps.
#pragma once

#include <cstdint>
#include <functional>

#include "frame_stream.h"
#include "guitar_spring/guitar_spring.h"
#include "instance.h"

namespace spring_host {

struct BlockLayout {
    int in_channels;  // 1 or 2, interleaved in the source
    int out_channels; // 1 or 2, interleaved in the sink; 2 from 1 input is mono to stereo
    SampleKind kind;
};

// Runs `source` through the library in blocks of `block_frames` (the last one shorter)
// into `sink`, calling `progress` with the frames done after each block. Returns the frames
// processed. Throws std::runtime_error if the library reports another frame count.
int64_t Render(GuitarSpringProcFn proc, HostInstance& instance, const BlockLayout& layout, int32_t block_frames,
               FrameSource& source, FrameSink& sink, const std::function<void(int64_t)>& progress);

} // namespace spring_host
