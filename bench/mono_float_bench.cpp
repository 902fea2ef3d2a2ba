// Nanoseconds per frame of the mono float kernel (the plain SSE2 build description).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "proc_for_build.h"
#include "spring_instance.h"

namespace {

using gs_test::Block;
using gs_test::SpringInstance;

// Frames per timed call; the counter in BM_MonoFloat multiplies by it, so the reported cost per
// frame stays comparable if the block length changes.
constexpr int32_t kFrames = 256;

// A typical set: n = 8 taps per phase, low-rate FIR of 64 taps, and the network running
// or, as the baseline of its cost, left with zero weights and coefficients.
void ConfigureTypical(SpringInstance& instance, int32_t rate_factor, bool network) {
    // The prototype needs n * rate_factor taps: 8 at factor 1 and 128 at factor 16, within the
    // limit of 512.
    const int32_t n = 8;
    std::vector<float> h(static_cast<size_t>(n * rate_factor));
    for (size_t j = 0; j < h.size(); ++j) h[j] = 0.01f * std::sin(0.1f * static_cast<float>(j));
    std::vector<float> g(64);
    for (size_t e = 0; e < g.size(); ++e) g[e] = 0.02f * std::cos(0.05f * static_cast<float>(e));
    instance.SetMultirate(0, rate_factor, n, h, g);
    instance.SetMix(0, 0.8f, 0.5f, 5);
    // Takes effect only in the rows with rate_factor 8; other factors ignore it.
    instance.Params(0).rate_mix.rate8_gain = 8.0f;
    if (!network) return;
    GuitarSpringNetworkParams& net = instance.Params(0).network;
    net.loop_delay_a = 30;
    net.loop_delay_b = 20;
    net.coupling_delay_a = 10;
    net.coupling_delay_b = 15;
    net.loop_weight = 0.5f;
    net.junction_gain = 0.25f;
    net.a_from_coupling_a = 0.3f;
    net.b_from_coupling_b = 0.3f;
    net.excitation_gain = 1.0f;
    net.loop_feedback_b = 0.7f;
    // BiquadCoeffs starts with b2, so this reads b2 = 0.1, b0 = 0.3, b1 = 0.2, a2 = 0.05, a1 =
    // -0.1. The a weights are subtracted, so a1 adds a tenth of the previous output.
    for (BiquadCoeffs* k : {&net.loop_filter_a, &net.loop_filter_b, &net.output_filter, &net.tap_filter_a})
        *k = BiquadCoeffs{0.1f, 0.3f, 0.2f, 0.05f, -0.1f};
}

void BM_MonoFloat(benchmark::State& bench) {
    // Built outside the timed loop, so setup is not measured and the same instance serves every
    // iteration.
    SpringInstance instance(1, {64, 64, 64});
    ConfigureTypical(instance, static_cast<int32_t>(bench.range(0)), bench.range(1) != 0);
    std::vector<float> in(kFrames), out(kFrames);
    for (int32_t t = 0; t < kFrames; ++t) in[static_cast<size_t>(t)] = 0.5f * std::sin(0.03f * static_cast<float>(t));
    Block block;
    block.in[0] = in.data();
    block.out[0] = out.data();
    for (auto _ : bench) {
        gs_test::Run(&gs_test::ProcFor<gs::kPlainSse2Build>, block, kFrames, instance);
        // Together with the clobber below, makes the output count as read, so the compiler cannot
        // drop the stores.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Frames divided by elapsed seconds, then inverted, gives seconds per frame: 256000 frames in
    // 1 ms give about 3.9e-9, printed with an n suffix.
    bench.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(bench.iterations()) * kFrames,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// Registers eight runs, each factor with the network off and on.
BENCHMARK(BM_MonoFloat)->ArgNames({"rate_factor", "network"})->ArgsProduct({{1, 4, 8, 16}, {0, 1}});

} // namespace

// Supplies main; dot_product_bench.cpp only registers its benchmarks.
BENCHMARK_MAIN();
