// The contiguous dot product of the decimator chunk and the low-rate FIR: the scalar
// form is the baseline of the four-lane form, both measured in the same run.
#include <benchmark/benchmark.h>

#include <vector>

#include "dot_product.h"

namespace {

template <float (*DotFn)(const float*, const float*, int32_t)>
void BM_Dot(benchmark::State& bench) {
    const auto n = static_cast<int32_t>(bench.range(0));
    std::vector<float> a(static_cast<size_t>(n) + 1), b(static_cast<size_t>(n) + 1);
    for (int32_t k = 0; k <= n; ++k) {
        a[static_cast<size_t>(k)] = 0.001f * static_cast<float>(k);
        b[static_cast<size_t>(k)] = 1.0f - 0.002f * static_cast<float>(k);
    }
    for (auto _ : bench) {
        // Offset by one float: ring windows are not aligned.
        float s = DotFn(a.data() + 1, b.data() + 1, n);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Dot<gs::DotScalar>)->Name("BM_DotScalar")->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_Dot<gs::DotSse>)->Name("BM_DotSse")->Arg(8)->Arg(64)->Arg(512);

} // namespace
