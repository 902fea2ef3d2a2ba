// The network inside the mono road, through the kernel: the example network's response
// reaches the output at the rate factor's pace.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "proc_for_build.h"
#include "spring_instance.h"
#include "example_network.h"

namespace {

// A = 2, n = 1, h = {1, 1}, g = {1}, dry 0, wet 1, J = 1: from the fresh state the ticks
// fall on frames 2k + 1; the first decimated sample is x[0] + x[1] and later ones
// x[2k] + x[2k + 1]; the interpolator holds each low-rate sample z_k = w_k + y_k for
// frames 2k + 1 and 2k + 2. An impulse of 0.5 at frame 0 so gives y_0 = 0.5, y_k = 0
// after, and w_k half the example network's output.
TEST(SpringNetworkRoad, ImpulseResponseIsTheExampleNetworkHeldOverEachTick) {
    gs_test::SpringInstance instance(1, {network_test::kExampleRingLength, network_test::kExampleRingLength, 16});
    instance.SetMultirate(0, 2, 1, {1.0f, 1.0f}, {1.0f});
    instance.SetMix(0, 0.0f, 1.0f, 1);
    network_test::SetExampleNetwork(instance.params.network_ch0);

    const size_t ticks = network_test::kExampleOutput.size();
    std::vector<float> expected(2 * ticks + 1, 0.0f);
    for (size_t k = 0; k < ticks; ++k) {
        const float z = 0.5f * network_test::kExampleOutput[k] + (k == 0 ? 0.5f : 0.0f);
        expected[2 * k + 1] = expected[2 * k + 2] = z;
    }
    std::vector<float> in(expected.size(), 0.0f), out(expected.size(), -9.0f);
    in[0] = 0.5f;
    gs_test::Block block;
    block.in[0] = in.data();
    block.out[0] = out.data();
    gs_test::Run(gs_test::ProcFor<gs::kPlainSse2Build>, block, static_cast<int32_t>(in.size()), instance);

    EXPECT_EQ(out, expected);
    EXPECT_EQ(instance.state.network_ch0.loop_write, static_cast<int32_t>(ticks % 4));
    EXPECT_EQ(instance.state.network_ch0.coupling_write_copy, static_cast<int32_t>(ticks % 4));
}

} // namespace
