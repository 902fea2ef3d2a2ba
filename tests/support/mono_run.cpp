/*
 * Feeds a signal through consecutive calls on one instance, whose state carries over from each
 * call to the next.
 */
#include "mono_run.h"

namespace gs_test {

std::vector<float> RunMonoCalls(GuitarSpringProcFn proc, SpringInstance& instance, const std::vector<float>& x,
                                const std::vector<int32_t>& calls) {
    // Block takes pointers to non-const samples, hence the copy.
    std::vector<float> in(x);
    std::vector<float> out(x.size(), 0.0f);
    size_t at = 0;
    for (int32_t frames : calls) {
        Block block;
        block.in[0] = in.data() + at;
        block.out[0] = out.data() + at;
        Run(proc, block, frames, instance);
        at += static_cast<size_t>(frames);
    }
    return out;
}

} // namespace gs_test
