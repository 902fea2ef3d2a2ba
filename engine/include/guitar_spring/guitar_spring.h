/* Public interface of the spring effect library: the one processing entry point and the
 * records a host owns. A host loads one build by file name, looks up "GuitarSpringProc"
 * and calls it once per block. */
#pragma once

#include "audio_channel_buffer.h"
#include "biquad.h"
#include "buffers.h"
#include "params.h"
#include "state.h"

GS_EXTERN_C_BEGIN

/* Processes one block. `frames_out` receives `frames` on every call. Input channel 0's
 * `format` selects the sample format (other codes process nothing); `in_channels` == 2
 * runs stereo, else `out_channels` == 2 runs mono to stereo, else mono. Nothing is
 * validated: the records must meet the host's invariants. */
typedef void (*GuitarSpringProcFn)(const AudioChannelBuffer* in_buffers, int32_t in_channels, int32_t frames,
                                   const AudioChannelBuffer* out_buffers, int32_t out_channels, int32_t* frames_out,
                                   const GuitarSpringParams* params, GuitarSpringState* state,
                                   const GuitarSpringBuffers* buffers);

void GuitarSpringProc(const AudioChannelBuffer* in_buffers, int32_t in_channels, int32_t frames,
                      const AudioChannelBuffer* out_buffers, int32_t out_channels, int32_t* frames_out,
                      const GuitarSpringParams* params, GuitarSpringState* state, const GuitarSpringBuffers* buffers);

GS_EXTERN_C_END
