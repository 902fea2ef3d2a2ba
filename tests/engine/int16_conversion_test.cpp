// The two 16-bit conversions through the mono kernel: what a sample becomes in the input
// ring, what a mix becomes at the output in each build's arithmetic, and that the
// truncation holds whatever rounding the caller has set.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "int16_builds.h"
#include "mxcsr.h"
#include "x87_control_word.h"

namespace {

using gs_test::kX87RoundingControl;
using gs_test::ReadX87ControlWord;
using gs_test::WriteX87ControlWord;

using gs_test::SpringInstance;
using int16_test::Int16Build;
using int16_test::kInt16Builds;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// --- Input ---------------------------------------------------------------------------

// All 65536 samples, 512 per call, so that each call fills the input ring from entry 0:
// both copies of entry k must hold s / 32768 exactly (s = 0 as +0.0).
TEST(Int16Input, EverySampleEntersBothCopiesOfTheInputRingAsSOver32768) {
    for (const Int16Build& build : kInt16Builds) {
        SCOPED_TRACE(build.name);
        SpringInstance instance(1);
        int16_test::ConfigureRoad(instance);
        instance.SetMix(0, 1.0f, 0.5f, 1);
        const std::vector<float>& ring = instance.storage[0].input_ring;
        int mismatches = 0;
        std::vector<int16_t> in(512);
        for (int32_t first = -32768; first < 32768; first += 512) {
            for (int32_t k = 0; k < 512; ++k) in[static_cast<size_t>(k)] = static_cast<int16_t>(first + k);
            int16_test::RunMonoInt16(build.proc, instance, in);
            ASSERT_EQ(instance.state.decimator_ch0.input_write, 0);
            for (int32_t k = 0; k < 512; ++k) {
                const uint32_t expected = std::bit_cast<uint32_t>(std::ldexp(static_cast<float>(first + k), -15));
                for (const int32_t element : {k, k + 512}) {
                    if (std::bit_cast<uint32_t>(ring[static_cast<size_t>(element)]) == expected) continue;
                    if (++mismatches <= 5)
                        ADD_FAILURE() << "s = " << first + k << ": element " << element << " holds "
                                      << ring[static_cast<size_t>(element)];
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// --- Output --------------------------------------------------------------------------

// One frame from the fresh state with wet_gain 1 and wet_delay 0, which takes the oldest
// wet-ring entry, the host's `held_wet`: mix = dry_gain * x + held_wet. With held_wet 0
// that is the pure dry path; with dry_gain -1 and s = 0 the dry term is -0.0 and the mix
// is held_wet exactly, in either arithmetic.
struct MixCase {
    float dry_gain;
    int16_t s;
    float held_wet;
    int16_t single; // single-precision builds
    int16_t x87;    // x87 builds
    bool nan_mix;   // the NaN-to-lower-bound builds write -32768 instead
};

int16_t OneFrame(const Int16Build& build, const MixCase& c) {
    SpringInstance instance(1);
    int16_test::ConfigureRoad(instance);
    instance.SetMix(0, c.dry_gain, 1.0f, 0);
    std::fill(instance.wet_rings.begin(), instance.wet_rings.end(), c.held_wet);
    return int16_test::RunMonoInt16(build.proc, instance, {c.s})[0];
}

void ExpectMixCases(const std::vector<MixCase>& cases) {
    for (const Int16Build& build : kInt16Builds) {
        for (const MixCase& c : cases) {
            const int16_t expected = build.nan_to_lower && c.nan_mix ? int16_t{-32768} : build.x87 ? c.x87 : c.single;
            EXPECT_EQ(OneFrame(build, c), expected) << build.name << ": dry_gain " << c.dry_gain << ", s " << c.s
                                                    << ", held wet " << c.held_wet;
        }
    }
}

// Input is divided by 32768, the mix multiplied by 32767: every nonzero sample comes out
// one step nearer zero. The x87 dry term is s * c before rounding, a little smaller than
// s / 32768, and near full scale one more step goes.
TEST(Int16Output, PureDryPath) {
    ExpectMixCases({
        {1.0f, 32767, 0.0f, 32766, 32765, false},
        {1.0f, 32766, 0.0f, 32765, 32764, false},
        {1.0f, 32765, 0.0f, 32764, 32763, false},
        {1.0f, 32764, 0.0f, 32763, 32762, false},
        {1.0f, 32763, 0.0f, 32762, 32762, false},
        {1.0f, 100, 0.0f, 99, 99, false},
        {1.0f, 1, 0.0f, 0, 0, false},
        {1.0f, 0, 0.0f, 0, 0, false},
        {1.0f, -1, 0.0f, 0, 0, false},
        {1.0f, -100, 0.0f, -99, -99, false},
        {1.0f, -32763, 0.0f, -32762, -32762, false},
        {1.0f, -32764, 0.0f, -32763, -32762, false},
        {1.0f, -32765, 0.0f, -32764, -32763, false},
        {1.0f, -32766, 0.0f, -32765, -32764, false},
        {1.0f, -32767, 0.0f, -32766, -32765, false},
        {1.0f, -32768, 0.0f, -32767, -32766, false},
    });
}

// t = 299.99 truncates to 299; beyond full scale the bounds hold.
TEST(Int16Output, DryGainThreeTruncatesAndClamps) {
    ExpectMixCases({
        {3.0f, 100, 0.0f, 299, 299, false},
        {3.0f, -100, 0.0f, -299, -299, false},
        {3.0f, 1, 0.0f, 2, 2, false},
        {3.0f, -1, 0.0f, -2, -2, false},
        {3.0f, 32767, 0.0f, 32767, 32767, false},
        {3.0f, -32767, 0.0f, -32768, -32768, false},
        {3.0f, -32768, 0.0f, -32768, -32768, false},
    });
}

// Exact mixes at the edges. -(1 + 2^-15) gives t = -32767.99997: single precision rounds
// it to -32768, the x87 builds keep it and truncate to -32767.
TEST(Int16Output, MixEdgeValues) {
    const float below_one = std::bit_cast<float>(0x3F7FFFFFu);      // 0.99999994
    const float past_minus_one = std::bit_cast<float>(0xBF800100u); // -1.000030517578125
    const float next_to_it = std::bit_cast<float>(0xBF8000FFu);     // -1.0000304
    ExpectMixCases({
        {-1.0f, 0, 1.0f, 32767, 32767, false},
        {-1.0f, 0, below_one, 32766, 32766, false},
        {-1.0f, 0, -1.0f, -32767, -32767, false},
        {-1.0f, 0, past_minus_one, -32768, -32767, false},
        {-1.0f, 0, next_to_it, -32767, -32767, false},
        {-1.0f, 0, 1.5f, 32767, 32767, false},
        {-1.0f, 0, kInf, 32767, 32767, false},
        {-1.0f, 0, -kInf, -32768, -32768, false},
        {-1.0f, 0, -0.0f, 0, 0, false},
    });
}

// A NaN mix passes both clamp tests and converts to 0x80000000, whose low half is 0;
// the builds that clamp it to the lower bound write -32768.
TEST(Int16Output, NanMixPerBuild) {
    ExpectMixCases({
        {-1.0f, 0, kNaN, 0, 0, true},
        {kNaN, 100, 0.0f, 0, 0, true},
        {kInf, 0, 0.0f, 0, 0, true}, // inf * 0
    });
}

// --- Caller's rounding mode ------------------------------------------------------------

constexpr uint32_t kMxcsrRounding = 0x6000;
constexpr uint32_t kMxcsrFlags = 0x3F; // raised by the processing; not the caller's settings
constexpr uint16_t kX87Rounding = kX87RoundingControl;

// Both units are set to round the same way; every t below lies 0.01 from an integer, so
// a conversion that rounds instead of truncating moves one of them. Both control words
// must come back as the caller set them.
TEST(Int16Output, TruncatesUnderTheCallersRoundingModeAndLeavesItSet) {
    struct Mode {
        const char* name;
        uint32_t mxcsr;
        uint16_t x87;
    };
    const std::vector<int16_t> in{100, -100, 1, -1};
    const std::vector<int16_t> expected{299, -299, 2, -2};
    for (const Mode mode : {Mode{"upward", 0x4000, 0x0800}, Mode{"downward", 0x2000, 0x0400}}) {
        for (const Int16Build& build : kInt16Builds) {
            SCOPED_TRACE(::testing::Message() << build.name << ", rounding " << mode.name);
            SpringInstance instance(1);
            int16_test::ConfigureRoad(instance);
            instance.SetMix(0, 3.0f, 0.0f, 1);

            const uint32_t mxcsr_outer = gs::ReadMxcsr();
            const uint16_t x87_outer = ReadX87ControlWord();
            gs::WriteMxcsr((mxcsr_outer & ~kMxcsrRounding) | mode.mxcsr);
            WriteX87ControlWord(static_cast<uint16_t>((x87_outer & ~kX87Rounding) | mode.x87));
            const uint32_t mxcsr_set = gs::ReadMxcsr();
            const uint16_t x87_set = ReadX87ControlWord();
            const std::vector<int16_t> out = int16_test::RunMonoInt16(build.proc, instance, in);
            const uint32_t mxcsr_after = gs::ReadMxcsr();
            const uint16_t x87_after = ReadX87ControlWord();
            gs::WriteMxcsr(mxcsr_outer);
            WriteX87ControlWord(x87_outer);

            EXPECT_EQ(out, expected);
            EXPECT_EQ(mxcsr_after & ~kMxcsrFlags, mxcsr_set & ~kMxcsrFlags);
            EXPECT_EQ(x87_after, x87_set);
        }
    }
}

} // namespace
