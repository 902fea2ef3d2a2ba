// GuitarSpringProc for one build description: the policy around the dispatch to the six
// kernels. The format is tested for 16-bit before float, in_channels before out_channels.
#pragma once

#include "fp_env.h"
#include "kernels.h"

namespace gs {

template <BuildTraits B>
inline void ProcessBlock(const AudioChannelBuffer* in_buffers, int32_t in_channels, int32_t frames,
                         const AudioChannelBuffer* out_buffers, int32_t out_channels, int32_t* frames_out,
                         const GuitarSpringParams* params, GuitarSpringState* state,
                         const GuitarSpringBuffers* buffers, unsigned char daz_supported) {
    const FpEnvScope<B.policy> fp_env(daz_supported);
    *frames_out = frames;
    const int32_t format = in_buffers[0].format;
    if (format == SampleFormatInt16) {
        if (in_channels == 2) GuitarSpringProcStereoInt16<B>(GS_KERNEL_ARGS);
        else if (out_channels == 2) GuitarSpringProcMonoToStereoInt16<B>(GS_KERNEL_ARGS);
        else GuitarSpringProcMonoInt16<B>(GS_KERNEL_ARGS);
    } else if (format == SampleFormatFloat32) {
        if (in_channels == 2) GuitarSpringProcStereoFloat<B>(GS_KERNEL_ARGS);
        else if (out_channels == 2) GuitarSpringProcMonoToStereoFloat<B>(GS_KERNEL_ARGS);
        else GuitarSpringProcMonoFloat<B>(GS_KERNEL_ARGS);
    }
}

} // namespace gs
