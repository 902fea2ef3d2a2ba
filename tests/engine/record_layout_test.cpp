#include <gtest/gtest.h>

#include "guitar_spring/guitar_spring.h"

// The layouts are pinned by static_assert in the public headers; this checks that the
// headers stay usable from C++ and that channel 1's storage is five elements on.
TEST(RecordLayout, ChannelOneStorageIsFiveElementsOn) {
    GuitarSpringBuffers b{};
    const auto* base = reinterpret_cast<const char*>(&b);
    EXPECT_EQ(reinterpret_cast<const char*>(&b.channel[0].input_ring) - base, 48);
    EXPECT_EQ(reinterpret_cast<const char*>(&b.channel[1].input_ring) - base, 128);
    EXPECT_EQ(reinterpret_cast<const char*>(&b.channel[1].loop_rings) - base, 192);
}
