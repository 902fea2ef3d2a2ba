// The exported entry point of a deliverable.
#include "deliverable_traits.h"
#include "entry_point.h"
#include "export.h"

#if GS_BUILD_HAS_DAZ_PROBE
#include "daz_probe.h"
// Fully qualified because the macro expands outside namespace gs; the flag is read on each call.
#define GS_DAZ_SUPPORTED ::gs::DazSupported
#else
// Builds without the probe pass a constant, so they need no DazSupported symbol.
#define GS_DAZ_SUPPORTED 0
#endif

// C linkage keeps the name unmangled for the host's lookup by string.
extern "C" GS_EXPORT void GuitarSpringProc(const AudioChannelBuffer* in_buffers, int32_t in_channels, int32_t frames,
                                           const AudioChannelBuffer* out_buffers, int32_t out_channels,
                                           int32_t* frames_out, const GuitarSpringParams* params,
                                           GuitarSpringState* state, const GuitarSpringBuffers* buffers) {
    gs::ProcessBlock<gs::kBuild>(in_buffers, in_channels, frames, out_buffers, out_channels, frames_out, params, state,
                                 buffers, GS_DAZ_SUPPORTED);
}
