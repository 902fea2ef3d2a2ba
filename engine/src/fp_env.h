// The floating-point policies: an entry step on construction, the exit step on
// destruction, so that it runs on every path out of the entry point.
#pragma once

#include "build_traits.h"
#include "mxcsr.h"

namespace gs {

template <FpEnvPolicy P>
class FpEnvScope;

template <>
class FpEnvScope<FpEnvNone> {
public:
    explicit FpEnvScope(unsigned char /*daz_supported*/) {}
};

// The whole register is kept and put back, so flags raised inside are dropped.
class WholeRegisterScope {
public:
    explicit WholeRegisterScope(uint32_t modes) : saved_(ReadMxcsr()) { WriteMxcsr(saved_ | modes); }
    ~WholeRegisterScope() { WriteMxcsr(saved_); }
    WholeRegisterScope(const WholeRegisterScope&) = delete;
    WholeRegisterScope& operator=(const WholeRegisterScope&) = delete;

private:
    uint32_t saved_;
};

template <>
class FpEnvScope<FpEnvFtzOnly> : WholeRegisterScope {
public:
    explicit FpEnvScope(unsigned char /*daz_supported*/) : WholeRegisterScope(kMxcsrFtz) {}
};

template <>
class FpEnvScope<FpEnvFullRestore> : WholeRegisterScope {
public:
    explicit FpEnvScope(unsigned char daz_supported)
        : WholeRegisterScope(kMxcsrFtz | (daz_supported != 0 ? kMxcsrDaz : 0u)) {}
};

// Only the two mode bits are saved and put back, one read-modify-write each, so flags
// raised inside survive. DAZ is set without a support test.
template <>
class FpEnvScope<FpEnvModeBits> {
public:
    explicit FpEnvScope(unsigned char /*daz_supported*/)
        : saved_ftz_(ReadMxcsr() & kMxcsrFtz), saved_daz_(ReadMxcsr() & kMxcsrDaz) {
        WriteMxcsr(ReadMxcsr() | kMxcsrFtz);
        WriteMxcsr(ReadMxcsr() | kMxcsrDaz);
    }
    ~FpEnvScope() {
        WriteMxcsr((ReadMxcsr() & ~kMxcsrFtz) | saved_ftz_);
        WriteMxcsr((ReadMxcsr() & ~kMxcsrDaz) | saved_daz_);
    }
    FpEnvScope(const FpEnvScope&) = delete;
    FpEnvScope& operator=(const FpEnvScope&) = delete;

private:
    uint32_t saved_ftz_;
    uint32_t saved_daz_;
};

} // namespace gs
