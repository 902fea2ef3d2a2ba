/*
 * Runs each floating-point environment policy against a table of caller MXCSR values and checks
 * the register both inside the scope and after it has closed. Each row names its policy as a
 * run-time value; a switch turns that into the template argument, and one templated helper loads
 * the caller's value, opens the scope and returns the two readings. The test's own MXCSR is back
 * in place before any expectation is evaluated, so rows cannot affect one another.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "fp_env.h"

namespace {

using gs::FpEnvPolicy;

constexpr uint32_t kPowerUp = 0x1F80;   // all exceptions masked, round to nearest
constexpr uint32_t kPrecision = 0x20;   // inexact-result flag
constexpr uint32_t kTowardZero = 0x6000; // rounding-control field, both bits

void RaisePrecisionFlag() {
    // One third has no exact binary form, so the division sets the sticky inexact flag. The
    // volatile operands make it happen at run time instead of being folded by the compiler.
    volatile float one = 1.0f;
    volatile float three = 3.0f;
    volatile float third = one / three;
    (void)third;
}

struct Observed {
    uint32_t during;
    uint32_t after;
};

// Loads the caller's value, runs one scope (reading MXCSR inside it, then optionally
// raising the precision flag as processing would), and puts the test's own value back.
template <FpEnvPolicy P>
Observed RunScope(uint32_t caller, unsigned char daz_supported, bool raise_precision) {
    const uint32_t outer = gs::ReadMxcsr();
    Observed seen{};
    gs::WriteMxcsr(caller);
    {
        const gs::FpEnvScope<P> scope(daz_supported);
        // Read before the division, so a flag raised by this run shows up only in the later
        // reading.
        seen.during = gs::ReadMxcsr();
        if (raise_precision) RaisePrecisionFlag();
    }
    seen.after = gs::ReadMxcsr();
    gs::WriteMxcsr(outer);
    return seen;
}

Observed RunScopeFor(FpEnvPolicy policy, uint32_t caller, unsigned char daz_supported, bool raise_precision) {
    switch (policy) {
    case gs::FpEnvNone: return RunScope<gs::FpEnvNone>(caller, daz_supported, raise_precision);
    case gs::FpEnvFtzOnly: return RunScope<gs::FpEnvFtzOnly>(caller, daz_supported, raise_precision);
    case gs::FpEnvFullRestore: return RunScope<gs::FpEnvFullRestore>(caller, daz_supported, raise_precision);
    case gs::FpEnvModeBits: return RunScope<gs::FpEnvModeBits>(caller, daz_supported, raise_precision);
    }
    // A policy without a case yields two zeros, which no row expects, so it fails the test.
    return {};
}

struct ScopeCase {
    const char* what;
    FpEnvPolicy policy;
    uint32_t caller;
    // Changes the outcome only under full-restore: ftz-only leaves DAZ clear even with 1, and
    // mode-bits sets it even with 0.
    unsigned char daz_supported;
    bool raise_precision;
    uint32_t during;
    uint32_t after;
};

// FTZ is 0x8000 and DAZ 0x40, so 0x1F80 with both becomes 0x9FC0. After an inexact division,
// full-restore returns to 0x1F80, while mode-bits resets just those two bits and leaves 0x1FA0.
const ScopeCase kScopeCases[] = {
    {"none touches nothing", gs::FpEnvNone, kPowerUp, 1, false, 0x1F80, 0x1F80},
    {"none keeps raised flags", gs::FpEnvNone, kPowerUp, 1, true, 0x1F80, 0x1FA0},
    {"none keeps the caller's modes", gs::FpEnvNone, 0x9FC0, 0, false, 0x9FC0, 0x9FC0},

    {"ftz-only sets FTZ alone", gs::FpEnvFtzOnly, kPowerUp, 1, false, 0x9F80, 0x1F80},
    {"ftz-only drops raised flags", gs::FpEnvFtzOnly, kPowerUp, 1, true, 0x9F80, 0x1F80},
    {"ftz-only with FTZ already set", gs::FpEnvFtzOnly, 0x9F80, 0, true, 0x9F80, 0x9F80},
    {"ftz-only leaves the rounding mode", gs::FpEnvFtzOnly, kPowerUp | kTowardZero, 0, false, 0xFF80, 0x7F80},

    {"full-restore with DAZ supported", gs::FpEnvFullRestore, kPowerUp, 1, false, 0x9FC0, 0x1F80},
    {"full-restore drops raised flags", gs::FpEnvFullRestore, kPowerUp, 1, true, 0x9FC0, 0x1F80},
    {"full-restore without DAZ support", gs::FpEnvFullRestore, kPowerUp, 0, true, 0x9F80, 0x1F80},
    {"full-restore: any nonzero flag counts", gs::FpEnvFullRestore, kPowerUp, 2, false, 0x9FC0, 0x1F80},
    {"full-restore keeps a caller's DAZ", gs::FpEnvFullRestore, 0x1FC0, 0, false, 0x9FC0, 0x1FC0},

    {"mode-bits sets both", gs::FpEnvModeBits, kPowerUp, 0, false, 0x9FC0, 0x1F80},
    {"mode-bits keeps raised flags", gs::FpEnvModeBits, kPowerUp, 0, true, 0x9FC0, 0x1FA0},
    {"mode-bits puts back a caller's FTZ", gs::FpEnvModeBits, 0x9F80, 0, true, 0x9FC0, 0x9FA0},
    {"mode-bits puts back a caller's DAZ", gs::FpEnvModeBits, 0x1FC0, 0, false, 0x9FC0, 0x1FC0},
    {"mode-bits keeps the caller's flags", gs::FpEnvModeBits, kPowerUp | kPrecision, 0, false, 0x9FE0, 0x1FA0},
};

TEST(FpEnvScope, RegisterDuringAndAfterPerPolicy) {
    for (const ScopeCase& c : kScopeCases) {
        const Observed seen = RunScopeFor(c.policy, c.caller, c.daz_supported, c.raise_precision);
        EXPECT_EQ(seen.during, c.during) << c.what;
        EXPECT_EQ(seen.after, c.after) << c.what;
    }
}

} // namespace
