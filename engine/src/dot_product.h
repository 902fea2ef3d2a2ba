// The dot products of the multirate path. The order of the additions is free, so four
// partial sums break the dependency chain of one accumulator.
#pragma once

#include <cstdint>

namespace gs {

// Sum of a[k] * b[k] for k < n; 0 for n < 1.
inline float Dot(const float* a, const float* b, int32_t n) {
    float s0 = 0.0f, s1 = 0.0f, s2 = 0.0f, s3 = 0.0f;
    int32_t k = 0;
    for (; k + 4 <= n; k += 4) {
        s0 += a[k] * b[k];
        s1 += a[k + 1] * b[k + 1];
        s2 += a[k + 2] * b[k + 2];
        s3 += a[k + 3] * b[k + 3];
    }
    for (; k < n; ++k) s0 += a[k] * b[k];
    return (s0 + s1) + (s2 + s3);
}

// Sum of h[k * stride] * newest[-k] for k < n: taps walk h at a stride while the history
// walks back from its newest entry.
inline float DotStridedBackward(const float* h, int32_t stride, const float* newest, int32_t n) {
    float s0 = 0.0f, s1 = 0.0f;
    int32_t k = 0;
    for (; k + 2 <= n; k += 2) {
        s0 += h[k * stride] * newest[-k];
        s1 += h[(k + 1) * stride] * newest[-(k + 1)];
    }
    for (; k < n; ++k) s0 += h[k * stride] * newest[-k];
    return s0 + s1;
}

} // namespace gs
