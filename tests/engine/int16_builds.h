// The three ways the builds carry out the 16-bit conversions, as entry points, and a mono
// road that every 16-bit test runs on.
#pragma once

#include <cstdint>
#include <vector>

#include "proc_for_build.h"
#include "spring_instance.h"

namespace int16_test {

inline constexpr gs::BuildTraits kSingle{gs::FpEnvNone, gs::Int16Arithmetic::Single, false};
inline constexpr gs::BuildTraits kX87{gs::FpEnvNone, gs::Int16Arithmetic::X87, false};
inline constexpr gs::BuildTraits kSingleNanToLower{gs::FpEnvNone, gs::Int16Arithmetic::Single, true};

struct Int16Build {
    const char* name;
    GuitarSpringProcFn proc;
    bool x87;
    bool nan_to_lower;
};
inline const Int16Build kInt16Builds[] = {
    {"single precision", gs_test::ProcFor<kSingle>, false, false},
    {"x87", gs_test::ProcFor<kX87>, true, false},
    {"single precision, NaN to the lower bound", gs_test::ProcFor<kSingleNanToLower>, false, true},
};

// A = 4, n = 2, a three-tap low-rate FIR; the mix is left to each test.
inline void ConfigureRoad(gs_test::SpringInstance& instance, int channel = 0) {
    instance.SetMultirate(channel, 4, 2, {0.0625f, 0.125f, 0.25f, 0.5f, 0.5f, 0.25f, 0.125f, 0.0625f},
                          {0.5f, 0.25f, -0.125f});
}

// One mono block, input and output contiguous.
inline std::vector<int16_t> RunMonoInt16(GuitarSpringProcFn proc, gs_test::SpringInstance& instance,
                                         std::vector<int16_t> in) {
    std::vector<int16_t> out(in.size(), 0);
    gs_test::Block block;
    block.format = SampleFormatInt16;
    block.in[0] = in.data();
    block.out[0] = out.data();
    gs_test::Run(proc, block, static_cast<int32_t>(in.size()), instance);
    return out;
}

} // namespace int16_test
