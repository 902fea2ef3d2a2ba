// The six kernels: one frame loop over a sample format and a channel layout, each channel
// running the same per-sample road on its own groups of the records.
#pragma once

#include <cstddef>

#include "multirate_road.h"
#include "sample_io.h"

namespace gs {

enum class ChannelLayout { Mono, MonoToStereo, Stereo };

// Input sample in, output sample out; the store is the last thing the channel does.
template <class IO, int C>
inline void RunChannel(const Records& records, typename IO::Input in, typename IO::Sample* out) {
    const float wet = RunMultirateRoad<C>(records, IO::RoadInput(in));
    *out = IO::Write(ChannelRecords<C>{records}.rate_mix(), in, wet);
}

// Kept out of line so that no processing moves across the entry's MXCSR changes.
template <class IO, ChannelLayout L>
[[gnu::noinline]] void RunKernel(const AudioChannelBuffer* in_buffers, const AudioChannelBuffer* out_buffers,
                                 int32_t frames, const GuitarSpringParams* params, GuitarSpringState* state,
                                 const GuitarSpringBuffers* buffers) {
    using Sample = typename IO::Sample;
    constexpr bool kTwoOutputs = L != ChannelLayout::Mono;
    const Sample* const in0 = static_cast<const Sample*>(in_buffers[0].samples);
    const ptrdiff_t in0_stride = in_buffers[0].stride;
    const Sample* in1 = nullptr;
    ptrdiff_t in1_stride = 0;
    if constexpr (L == ChannelLayout::Stereo) {
        in1 = static_cast<const Sample*>(in_buffers[1].samples);
        in1_stride = in_buffers[1].stride;
    }
    Sample* const out0 = static_cast<Sample*>(out_buffers[0].samples);
    const ptrdiff_t out0_stride = out_buffers[0].stride;
    Sample* out1 = nullptr;
    ptrdiff_t out1_stride = 0;
    if constexpr (kTwoOutputs) {
        out1 = static_cast<Sample*>(out_buffers[1].samples);
        out1_stride = out_buffers[1].stride;
    }
    if (frames < 1) return;

    const Records records{params, state, buffers};
    for (ptrdiff_t t = 0; t < frames; ++t) {
        RunChannel<IO, 0>(records, IO::Read(in0 + t * in0_stride), out0 + t * out0_stride);
        if constexpr (L == ChannelLayout::MonoToStereo) {
            // Read again after channel 0's store: in place, channel 1 hears channel 0's output.
            RunChannel<IO, 1>(records, IO::Read(in0 + t * in0_stride), out1 + t * out1_stride);
        } else if constexpr (L == ChannelLayout::Stereo) {
            RunChannel<IO, 1>(records, IO::Read(in1 + t * in1_stride), out1 + t * out1_stride);
        }
    }
}

#define GS_KERNEL_PARAMS                                                                                   \
    const AudioChannelBuffer *in_buffers, const AudioChannelBuffer *out_buffers, int32_t frames,           \
        const GuitarSpringParams *params, GuitarSpringState *state, const GuitarSpringBuffers *buffers
#define GS_KERNEL_ARGS in_buffers, out_buffers, frames, params, state, buffers

template <BuildTraits B>
void GuitarSpringProcMonoFloat(GS_KERNEL_PARAMS) {
    RunKernel<FloatSamples<B>, ChannelLayout::Mono>(GS_KERNEL_ARGS);
}
template <BuildTraits B>
void GuitarSpringProcMonoToStereoFloat(GS_KERNEL_PARAMS) {
    RunKernel<FloatSamples<B>, ChannelLayout::MonoToStereo>(GS_KERNEL_ARGS);
}
template <BuildTraits B>
void GuitarSpringProcStereoFloat(GS_KERNEL_PARAMS) {
    RunKernel<FloatSamples<B>, ChannelLayout::Stereo>(GS_KERNEL_ARGS);
}
template <BuildTraits B>
void GuitarSpringProcMonoInt16(GS_KERNEL_PARAMS) {
    RunKernel<Int16Samples<B>, ChannelLayout::Mono>(GS_KERNEL_ARGS);
}
template <BuildTraits B>
void GuitarSpringProcMonoToStereoInt16(GS_KERNEL_PARAMS) {
    RunKernel<Int16Samples<B>, ChannelLayout::MonoToStereo>(GS_KERNEL_ARGS);
}
template <BuildTraits B>
void GuitarSpringProcStereoInt16(GS_KERNEL_PARAMS) {
    RunKernel<Int16Samples<B>, ChannelLayout::Stereo>(GS_KERNEL_ARGS);
}

} // namespace gs
