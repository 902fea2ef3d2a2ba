/*
 * Drives the library block by block: frames are read from the source into one interleaved buffer,
 * processed into another and written to the sink. The same two buffers and the same instance serve
 * every call, so the reverb's state carries over from block to block. When the source returns no
 * frames, the loop turns to feeding zeros until the tail rule is met. The quiet counter sees the
 * output from the first block on, so a run of quiet that starts under the input can be completed
 * in the tail.
 */
#include "render.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "interrupt.h"

namespace spring_host {

namespace {

// Channel c of interleaved frames starts c samples in and steps over every channel.
void Describe(AudioChannelBuffer (&descriptors)[2], std::vector<unsigned char>& samples, int channels,
              SampleKind kind) {
    // Both descriptors are filled even for mono, where the second one repeats channel 0 and so
    // points at valid samples.
    for (int c = 0; c < 2; ++c) {
        const int channel = c < channels ? c : 0;
        descriptors[c].samples = samples.data() + channel * BytesPerSample(kind);
        descriptors[c].stride = channels;
        descriptors[c].format = kind == SampleKind::Int16 ? SampleFormatInt16 : SampleFormatFloat32;
    }
}

} // namespace

RenderedFrames Render(GuitarSpringProcFn proc, HostInstance& instance, const BlockLayout& layout,
                      int32_t block_frames, FrameSource& source, FrameSink& sink, const TailRule& tail,
                      const std::function<void(int64_t)>& progress) {
    const size_t sample_bytes = BytesPerSample(layout.kind);
    std::vector<unsigned char> in(size_t(block_frames) * layout.in_channels * sample_bytes);
    std::vector<unsigned char> out(size_t(block_frames) * layout.out_channels * sample_bytes);
    AudioChannelBuffer in_buffers[2]{};
    AudioChannelBuffer out_buffers[2]{};
    Describe(in_buffers, in, layout.in_channels, layout.kind);
    Describe(out_buffers, out, layout.out_channels, layout.kind);

    const bool until_quiet = tail.quiet_frames > 0;
    QuietRun quiet(tail.quiet_frames, layout.out_channels, layout.kind);
    RenderedFrames done;
    bool input_ended = false;
    for (;;) {
        ThrowIfInterrupted();
        int32_t frames = 0;
        if (!input_ended) {
            frames = static_cast<int32_t>(source.Read(in.data(), block_frames));
            if (frames == 0) {
                input_ended = true;
                std::fill(in.begin(), in.end(), 0); // all zero bits: silence in both sample formats
            }
        }
        // Not an else: the pass that finds the end of the input goes on to render the first tail
        // block itself.
        if (input_ended) {
            if (until_quiet && quiet.complete()) break; // the input ended quiet enough
            // A tail of 1000 frames in blocks of 256 goes 256, 256, 256, 232; the next pass gets 0
            // and ends the loop.
            frames = static_cast<int32_t>(std::min<int64_t>(block_frames, tail.max_frames - done.tail));
            if (frames == 0) break;
        }
        int32_t frames_out = 0;
        proc(in_buffers, layout.in_channels, frames, out_buffers, layout.out_channels, &frames_out,
             &instance.params(), &instance.state(), &instance.buffers());
        if (frames_out != frames)
            throw std::runtime_error("the library reported " + std::to_string(frames_out) + " frames for a block of " +
                                     std::to_string(frames));
        // The output is cut at the frame that completes the quiet run, wherever the block ends.
        const std::optional<int64_t> quiet_at = until_quiet ? quiet.Feed(out.data(), frames) : std::nullopt;
        // During the input every frame is kept, however quiet, since only the tail may be cut
        // short.
        const int64_t kept = input_ended && quiet_at ? *quiet_at : frames;
        sink.Write(out.data(), kept);
        (input_ended ? done.tail : done.input) += kept;
        if (progress) progress(done.input);
        if (input_ended && quiet_at) break; // the tail has died away
    }
    return done;
}

} // namespace spring_host
