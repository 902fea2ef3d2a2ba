#include "render.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace spring_host {

namespace {

// Channel c of interleaved frames starts c samples in and steps over every channel.
void Describe(AudioChannelBuffer (&descriptors)[2], std::vector<unsigned char>& samples, int channels,
              SampleKind kind) {
    for (int c = 0; c < 2; ++c) {
        const int channel = c < channels ? c : 0;
        descriptors[c].samples = samples.data() + channel * BytesPerSample(kind);
        descriptors[c].stride = channels;
        descriptors[c].format = kind == SampleKind::Int16 ? SampleFormatInt16 : SampleFormatFloat32;
    }
}

} // namespace

int64_t Render(GuitarSpringProcFn proc, HostInstance& instance, const BlockLayout& layout, int32_t block_frames,
               FrameSource& source, FrameSink& sink, const std::function<void(int64_t)>& progress) {
    const size_t sample_bytes = BytesPerSample(layout.kind);
    std::vector<unsigned char> in(size_t(block_frames) * layout.in_channels * sample_bytes);
    std::vector<unsigned char> out(size_t(block_frames) * layout.out_channels * sample_bytes);
    AudioChannelBuffer in_buffers[2]{};
    AudioChannelBuffer out_buffers[2]{};
    Describe(in_buffers, in, layout.in_channels, layout.kind);
    Describe(out_buffers, out, layout.out_channels, layout.kind);

    int64_t done = 0;
    for (;;) {
        const int32_t frames = static_cast<int32_t>(source.Read(in.data(), block_frames));
        if (frames == 0) break;
        int32_t frames_out = 0;
        proc(in_buffers, layout.in_channels, frames, out_buffers, layout.out_channels, &frames_out,
             &instance.params(), &instance.state(), &instance.buffers());
        if (frames_out != frames)
            throw std::runtime_error("the library reported " + std::to_string(frames_out) + " frames for a block of " +
                                     std::to_string(frames));
        sink.Write(out.data(), frames);
        done += frames;
        if (progress) progress(done);
    }
    return done;
}

} // namespace spring_host
