#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dot_product.h"

namespace {

// Every length around the lane and unroll boundaries, at an unaligned start: the forms
// differ only in summation order, so they agree to a few single-precision steps.
TEST(DotProduct, FourLaneFormAgreesWithScalarForm) {
    std::vector<float> a(520), b(520);
    for (size_t k = 0; k < a.size(); ++k) {
        a[k] = std::sin(0.37f * static_cast<float>(k));
        b[k] = std::cos(0.11f * static_cast<float>(k)) * 0.5f;
    }
    for (int32_t n = -1; n <= 513; ++n) {
        const float scalar = gs::DotScalar(a.data() + 1, b.data() + 1, n);
        double exact = 0.0;
        for (int32_t k = 0; k < n; ++k) exact += static_cast<double>(a[static_cast<size_t>(k) + 1]) * b[static_cast<size_t>(k) + 1];
        EXPECT_NEAR(scalar, exact, 1e-5 * (1 + n)) << "n = " << n;
#if defined(__SSE__)
        EXPECT_NEAR(gs::DotSse(a.data() + 1, b.data() + 1, n), exact, 1e-5 * (1 + n)) << "n = " << n;
#endif
    }
}

TEST(DotProduct, StridedBackwardPairsTapKWithKthNewest) {
    const std::vector<float> h = {1, 100, 2, 200, 4, 400, 8};
    const std::vector<float> history = {1000, 0.5f, 0.25f, 0.125f}; // newest last
    // h[0] * newest + h[2] * previous + h[4] * the one before: 1*0.125 + 2*0.25 + 4*0.5
    EXPECT_EQ(gs::DotStridedBackward(h.data(), 2, history.data() + 3, 3), 2.625f);
    EXPECT_EQ(gs::DotStridedBackward(h.data() + 1, 2, history.data() + 3, 3), 262.5f);
    EXPECT_EQ(gs::DotStridedBackward(h.data(), 2, history.data() + 3, 0), 0.0f);
}

} // namespace
