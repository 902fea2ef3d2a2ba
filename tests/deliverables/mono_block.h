// A mono block whose descriptors are built before the call, so that nothing but the call
// itself runs between setting the caller's MXCSR and reading it back.
#pragma once

#include <type_traits>
#include <utility>
#include <vector>

#include "spring_instance.h"

namespace gs_test {

template <class Sample>
class MonoBlock {
public:
    explicit MonoBlock(std::vector<Sample> samples, int32_t format = kFormat)
        : in(std::move(samples)), out(in.size(), Sample(0)) {
        block_.in[0] = in.data();
        block_.out[0] = out.data();
        block_.format = format;
    }
    MonoBlock(const MonoBlock&) = delete;
    MonoBlock& operator=(const MonoBlock&) = delete;

    int32_t RunOn(GuitarSpringProcFn proc, SpringInstance& instance) {
        return Run(proc, block_, static_cast<int32_t>(in.size()), instance);
    }

    std::vector<Sample> in;
    std::vector<Sample> out;

private:
    static constexpr int32_t kFormat = std::is_same_v<Sample, float> ? SampleFormatFloat32 : SampleFormatInt16;
    Block block_;
};

// A pure dry path: the wet path runs on zero coefficients and so carries exact zeros; the
// output is dry_gain * x, clipped or converted, and no other operation is inexact.
inline void MakeDryPath(SpringInstance& instance, float dry_gain) {
    instance.SetMultirate(0, 2, 2, std::vector<float>(4, 0.0f), {0.0f});
    instance.SetMix(0, dry_gain, 0.0f, 1);
}

} // namespace gs_test
