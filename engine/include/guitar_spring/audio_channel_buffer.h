/* The host's descriptor of one channel's sample buffer. */
#pragma once

#include "platform.h"

GS_EXTERN_C_BEGIN

/* Sample format code of a buffer; only input channel 0's code is read, and it decides
 * the format of the whole call (the outputs are written in it too). */
typedef int32_t SampleFormat;
enum {
    SampleFormatFloat32 = 1, /* 32-bit IEEE floats: used as they are, output clipped */
    SampleFormatInt16 = 3    /* 16-bit signed integers: converted in and out */
};

/* Owned and filled by the host; the engine reads `samples` and `stride` of the
 * descriptors its kernel uses and never writes a descriptor. */
typedef struct AudioChannelBuffer {
    void* samples;       /* sample of frame 0 (float or int16_t, per `format`) */
    int32_t stride;      /* frames apart, in samples (not bytes); 2 for interleaved stereo */
    SampleFormat format; /* read in input channel 0 only */
    uint32_t reserved[2];
} AudioChannelBuffer;

#if GS_POINTER_32
GS_LAYOUT_ASSERT(sizeof(AudioChannelBuffer) == 20, "AudioChannelBuffer is 20 bytes");
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, stride) == 4, "stride at byte 4");
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, format) == 8, "format at byte 8");
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, reserved) == 12, "reserved at bytes 12 and 16");
#else
GS_LAYOUT_ASSERT(sizeof(AudioChannelBuffer) == 24, "AudioChannelBuffer is 24 bytes on x86-64");
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, stride) == 8, "stride at byte 8 on x86-64");
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, format) == 12, "format at byte 12 on x86-64");
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, reserved) == 16, "reserved at bytes 16 and 20 on x86-64");
#endif
GS_LAYOUT_ASSERT(offsetof(AudioChannelBuffer, samples) == 0, "samples at byte 0");

GS_EXTERN_C_END
