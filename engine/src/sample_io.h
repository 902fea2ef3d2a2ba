// Sample formats at the two ends of the road: how a frame's input sample becomes x and
// how the dry/wet mix becomes the stored output sample.
#pragma once

#include <bit>
#include <cstdint>
#include <type_traits>
#include <xmmintrin.h>

#include "build_traits.h"
#include "guitar_spring/guitar_spring.h"

namespace gs {

inline constexpr float kFloatUpperClip = 0.999969482421875f; // 32767/32768, the largest 16-bit input

template <BuildTraits B>
inline float ClipFloat(float mix) {
    if (mix > kFloatUpperClip) return kFloatUpperClip;
    if constexpr (B.nan_to_lower_bound) {
        if (!(mix >= -1.0f)) return -1.0f;
    } else {
        if (-1.0f > mix) return -1.0f; // NaN passes
    }
    return mix;
}

template <BuildTraits B>
struct FloatSamples {
    using Sample = float;
    struct Input {
        float x;
    };
    static Input Read(const float* p) { return {*p}; }
    static float RoadInput(Input in) { return in.x; }
    static float Write(const GuitarSpringRateMixParams& m, Input in, float wet) {
        return ClipFloat<B>(m.dry_gain * in.x + m.wet_gain * wet);
    }
};

// The double nearest to 3.0517578e-05, slightly below 2^-15; the product rounded to single
// is still exactly s/32768 for every 16-bit s.
inline constexpr double kInt16InputScale = std::bit_cast<double>(uint64_t{0x3efffffffdcd0cd0});
inline constexpr float kInt16OutputScale = 32767.0f;
inline constexpr float kInt16Upper = 32767.0f;
inline constexpr float kInt16Lower = -32768.0f;

// x87 truncation that leaves the caller's control word as it found it: rounding control
// set to chop for the one store only.
inline int32_t TruncateX87(long double t) {
    uint16_t saved;
    asm volatile("fnstcw %0" : "=m"(saved));
    const uint16_t chop = static_cast<uint16_t>(saved | 0x0C00);
    int32_t result;
    asm volatile("fldcw %1\n\tfistpl %0\n\tfldcw %2" : "=m"(result) : "m"(chop), "m"(saved), "t"(t) : "st");
    return result;
}

template <class T, bool NanToLower>
inline T ClampInt16Range(T t) {
    if (t > T(kInt16Upper)) return T(kInt16Upper);
    if constexpr (NanToLower) return t >= T(kInt16Lower) ? t : T(kInt16Lower);
    else return t < T(kInt16Lower) ? T(kInt16Lower) : t; // NaN passes
}

template <BuildTraits B>
struct Int16Samples {
    using Sample = int16_t;
    static constexpr bool kX87 = B.int16_arithmetic == Int16Arithmetic::X87;
    // The x87 builds weight the product before its rounding to single in the dry term.
    using Dry = std::conditional_t<kX87, long double, float>;
    struct Input {
        float x;
        Dry dry;
    };

    static Input Read(const int16_t* p) {
        const int32_t s = *p;
        if constexpr (kX87) {
            const long double product = static_cast<long double>(s) * static_cast<long double>(kInt16InputScale);
            return {static_cast<float>(product), product};
        } else {
            const float x = static_cast<float>(static_cast<double>(s) * kInt16InputScale);
            return {x, x};
        }
    }
    static float RoadInput(Input in) { return in.x; }

    // The truncating conversions ignore the rounding mode; a NaN converts to 0x80000000,
    // whose low 16 bits are 0.
    static int16_t Write(const GuitarSpringRateMixParams& m, Input in, float wet) {
        int32_t value;
        if constexpr (kX87) {
            const long double mix = static_cast<long double>(m.dry_gain) * in.dry +
                                    static_cast<long double>(m.wet_gain) * static_cast<long double>(wet);
            const long double t = mix * static_cast<long double>(static_cast<double>(kInt16OutputScale));
            value = TruncateX87(ClampInt16Range<long double, B.nan_to_lower_bound>(t));
        } else {
            const float mix = m.dry_gain * in.dry + m.wet_gain * wet;
            const float t = mix * kInt16OutputScale;
            value = _mm_cvtt_ss2si(_mm_set_ss(ClampInt16Range<float, B.nan_to_lower_bound>(t)));
        }
        return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value)));
    }
};

} // namespace gs
