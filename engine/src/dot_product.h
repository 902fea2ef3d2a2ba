// The dot products of the multirate path. The order of the additions is free, so the
// scalar forms keep several partial sums to break the dependency chain of one
// accumulator, and builds with SSE add the contiguous ones four lanes at a time.
#pragma once

#include <cstdint>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace gs {

// Sum of a[k] * b[k] for k < n; 0 for n < 1.
inline float DotScalar(const float* a, const float* b, int32_t n) {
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

#if defined(__SSE__)
// The same sum in four-lane partial sums; ring windows have no fixed alignment, so the
// loads are unaligned.
inline float DotSse(const float* a, const float* b, int32_t n) {
    __m128 lanes = _mm_setzero_ps();
    __m128 lanes_odd = _mm_setzero_ps(); // a second chain halves the wait on each add
    int32_t k = 0;
    for (; k + 8 <= n; k += 8) {
        lanes = _mm_add_ps(lanes, _mm_mul_ps(_mm_loadu_ps(a + k), _mm_loadu_ps(b + k)));
        lanes_odd = _mm_add_ps(lanes_odd, _mm_mul_ps(_mm_loadu_ps(a + k + 4), _mm_loadu_ps(b + k + 4)));
    }
    if (k + 4 <= n) {
        lanes = _mm_add_ps(lanes, _mm_mul_ps(_mm_loadu_ps(a + k), _mm_loadu_ps(b + k)));
        k += 4;
    }
    lanes = _mm_add_ps(lanes, lanes_odd);
    const __m128 pairs = _mm_add_ps(lanes, _mm_movehl_ps(lanes, lanes)); // lanes 0 + 2, 1 + 3
    float s = _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
    for (; k < n; ++k) s += a[k] * b[k];
    return s;
}
#endif

inline float Dot(const float* a, const float* b, int32_t n) {
#if defined(__SSE__)
    return DotSse(a, b, n);
#else
    return DotScalar(a, b, n);
#endif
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
