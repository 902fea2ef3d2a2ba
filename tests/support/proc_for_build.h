// The entry point instantiated for any build description, as a plain GuitarSpringProcFn,
// so that tests reach every build's behaviour natively.
#pragma once

#include "entry_point.h"

namespace gs_test {

template <gs::BuildTraits B, unsigned char DazSupported = 0>
void ProcFor(const AudioChannelBuffer* in_buffers, int32_t in_channels, int32_t frames,
             const AudioChannelBuffer* out_buffers, int32_t out_channels, int32_t* frames_out,
             const GuitarSpringParams* params, GuitarSpringState* state, const GuitarSpringBuffers* buffers) {
    gs::ProcessBlock<B>(in_buffers, in_channels, frames, out_buffers, out_channels, frames_out, params, state, buffers,
                        DazSupported);
}

} // namespace gs_test
