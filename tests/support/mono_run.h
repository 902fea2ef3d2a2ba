// Float blocks through channel 0 of a one-channel call, in one call or split into several.
#pragma once

#include <vector>

#include "spring_instance.h"

namespace gs_test {

// Processes `x` as consecutive calls of the sizes in `calls` (which sum to x.size()) and
// returns the output samples.
std::vector<float> RunMonoCalls(GuitarSpringProcFn proc, SpringInstance& instance, const std::vector<float>& x,
                                const std::vector<int32_t>& calls);

inline std::vector<float> RunMono(GuitarSpringProcFn proc, SpringInstance& instance, const std::vector<float>& x) {
    return RunMonoCalls(proc, instance, x, {static_cast<int32_t>(x.size())});
}

} // namespace gs_test
