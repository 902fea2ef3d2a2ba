// Whether the processor supports DAZ, read once at load from the FXSAVE image.
#pragma once

#include <cstdint>
#include <cstring>

namespace gs {

inline constexpr int kFxsaveImageBytes = 512;
inline constexpr int kFxsaveMxcsrMaskOffset = 28;

// Bit 6 of MXCSR_MASK; a processor that leaves the mask 0 counts as lacking DAZ.
inline unsigned char DazSupportFromFxsaveImage(const unsigned char* image) {
    uint32_t mask;
    std::memcpy(&mask, image + kFxsaveMxcsrMaskOffset, sizeof mask);
    return (mask & 0x40u) != 0 ? 1 : 0;
}

// Set only by DetectDazSupport, at load; read by the entry step of FpEnvFullRestore.
extern unsigned char DazSupported;

void DetectDazSupport();

} // namespace gs
