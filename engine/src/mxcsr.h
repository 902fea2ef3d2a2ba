// MXCSR access by inline assembly, so that the x87 builds (compiled without SSE) can
// carry it too; the asm is volatile with a memory clobber, a fence for the compiler.
#pragma once

#include <cstdint>

namespace gs {

inline constexpr uint32_t kMxcsrFtz = 0x8000; // flush-to-zero
inline constexpr uint32_t kMxcsrDaz = 0x40;   // denormals-are-zero

inline uint32_t ReadMxcsr() {
    uint32_t value;
    asm volatile("stmxcsr %0" : "=m"(value) : : "memory");
    return value;
}

inline void WriteMxcsr(uint32_t value) {
    asm volatile("ldmxcsr %0" : : "m"(value) : "memory");
}

} // namespace gs
