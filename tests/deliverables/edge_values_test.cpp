#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "deliverable_library.h"
#include "mono_block.h"

namespace gs_test {
namespace {

// A NaN mix, from a NaN dry gain or from an infinite one times a silent input: the 2007
// SSE and SSE2 builds store the lower bound, every other build passes the NaN (float) or
// writes the low 16 bits of the invalid conversion's 0x80000000 (16-bit).
TEST(Deliverables, NanMixAtBothOutputs) {
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float dry_gain;
        float x;      // float input
        int16_t s;    // 16-bit input
    };
    const Case cases[] = {{kNan, 0.5f, 16384}, {kInf, 0.0f, 0}};
    ForEachDeliverable([&](const DeliverableRow& row, GuitarSpringProcFn proc) {
        const bool to_lower = NanToLowerBound(row);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("dry_gain ") + ::testing::PrintToString(c.dry_gain));
            SpringInstance float_instance(1);
            MakeDryPath(float_instance, c.dry_gain);
            MonoBlock<float> floats({c.x});
            floats.RunOn(proc, float_instance);
            if (to_lower) EXPECT_EQ(floats.out[0], -1.0f);
            else EXPECT_TRUE(std::isnan(floats.out[0])) << floats.out[0];

            SpringInstance int16_instance(1);
            MakeDryPath(int16_instance, c.dry_gain);
            MonoBlock<int16_t> ints({c.s});
            ints.out[0] = 12345;
            ints.RunOn(proc, int16_instance);
            EXPECT_EQ(ints.out[0], to_lower ? -32768 : 0);
        }
    });
}

// Pure dry 16-bit path: the x87 rows weight the unrounded input product (a hair below
// s/32768) and keep the mix extended, so near full scale they land one step further
// toward zero; everywhere else all rows agree.
TEST(Deliverables, PureDryInt16NearFullScale) {
    struct Case {
        int16_t in, single, x87;
    };
    const Case cases[] = {
        {32767, 32766, 32765},   {32766, 32765, 32764},   {32765, 32764, 32763},   {32764, 32763, 32762},
        {32763, 32762, 32762},   {100, 99, 99},           {1, 0, 0},               {0, 0, 0},
        {-1, 0, 0},              {-100, -99, -99},        {-32763, -32762, -32762}, {-32764, -32763, -32762},
        {-32765, -32764, -32763}, {-32766, -32765, -32764}, {-32767, -32766, -32765}, {-32768, -32767, -32766},
    };
    std::vector<int16_t> input;
    for (const Case& c : cases) input.push_back(c.in);
    ForEachDeliverable([&](const DeliverableRow& row, GuitarSpringProcFn proc) {
        SpringInstance instance(1);
        MakeDryPath(instance, 1.0f);
        MonoBlock<int16_t> block(input);
        block.RunOn(proc, instance);
        for (size_t k = 0; k < std::size(cases); ++k) {
            const Case& c = cases[k];
            EXPECT_EQ(block.out[k], row.isa == Isa::X87 ? c.x87 : c.single) << "input " << c.in;
        }
    });
}

} // namespace
} // namespace gs_test
