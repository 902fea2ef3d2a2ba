#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "daz_probe.h"

namespace {

struct MaskCase {
    uint32_t mxcsr_mask;
    unsigned char supported;
};

// Only bit 6 of the 32-bit word at byte 28 decides; every other byte of the image is set,
// so a read of a neighbouring field (MXCSR itself is at byte 24) would show.
TEST(DazProbe, DecidesOnBitSixOfMxcsrMask) {
    const MaskCase cases[] = {{0xFFFF, 1}, {0xFFBF, 0}, {0, 0}, {0x40, 1}, {0xFFFFFFBF, 0}};
    for (const MaskCase& c : cases) {
        unsigned char image[gs::kFxsaveImageBytes];
        std::memset(image, 0xFF, sizeof image);
        std::memcpy(image + 28, &c.mxcsr_mask, sizeof c.mxcsr_mask);
        EXPECT_EQ(gs::DazSupportFromFxsaveImage(image), c.supported) << std::hex << "mask 0x" << c.mxcsr_mask;
    }
}

} // namespace
