// The load-time DAZ probe of the builds with FpEnvFullRestore.
#include "daz_probe.h"

#include <cstddef>

namespace gs {

unsigned char DazSupported = 0;

void DetectDazSupport() {
    DazSupported = 0;
    // FXSAVE needs 16-byte alignment: 16 bytes of slack beside the 512-byte image.
    unsigned char scratch[kFxsaveImageBytes + 16] = {};
    unsigned char* image = scratch + ((16 - reinterpret_cast<uintptr_t>(scratch) % 16) % 16);
    asm volatile("fxsave %0" : "=m"(*reinterpret_cast<unsigned char(*)[kFxsaveImageBytes]>(image)));
    DazSupported = DazSupportFromFxsaveImage(image);
}

namespace {
// A static initialiser: the runtime runs it at load, before DllMain on Windows.
[[gnu::constructor]] void ProbeAtLoad() { DetectDazSupport(); }
} // namespace

} // namespace gs
