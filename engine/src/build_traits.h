// Compile-time description of a build: what differs between the deliverables beside
// the instruction set. Kernels take it as a template argument, so no build property is
// tested at run time.
#pragma once

namespace gs {

// What the entry point does to MXCSR around the processing.
enum FpEnvPolicy {
    FpEnvNone,        // touches nothing
    FpEnvFtzOnly,     // FTZ on; the whole register put back afterwards
    FpEnvFullRestore, // FTZ, and DAZ where the load-time probe found it; whole register put back
    FpEnvModeBits,    // FTZ and DAZ on; only those two bits put back
};

// Arithmetic of the 16-bit conversions.
enum class Int16Arithmetic {
    Single, // SSE and SSE2 builds: x, the mix and t in single precision
    X87,    // x87 builds: the dry term from the unrounded input product, mix and t extended
};

struct BuildTraits {
    FpEnvPolicy policy;
    Int16Arithmetic int16_arithmetic;
    // The 2007 SSE and SSE2 builds: a NaN mix fails the lower clip test the other way
    // round and comes out as the lower bound (-1.0, or -32768 for 16-bit output).
    bool nan_to_lower_bound;
};

inline constexpr BuildTraits kPlainSse2Build{FpEnvNone, Int16Arithmetic::Single, false};

} // namespace gs
