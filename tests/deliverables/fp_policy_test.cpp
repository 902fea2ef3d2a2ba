#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "deliverable_library.h"
#include "mono_block.h"
#include "mxcsr.h"

namespace gs_test {
namespace {

constexpr uint32_t kFtz = gs::kMxcsrFtz;
constexpr uint32_t kDaz = gs::kMxcsrDaz;
constexpr uint32_t kPrecision = 0x20;
// Power-up value, the same with FTZ, and with DAZ: every exception masked, round to nearest.
constexpr uint32_t kCallers[] = {0x1F80, 0x9F80, 0x1FC0};

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// Runs `call` under the caller's MXCSR and returns the register right after it; the test's
// own value is put back before anything else runs.
template <class F>
uint32_t CallUnderMxcsr(uint32_t caller, F&& call) {
    const uint32_t outer = gs::ReadMxcsr();
    gs::WriteMxcsr(caller);
    call();
    const uint32_t after = gs::ReadMxcsr();
    gs::WriteMxcsr(outer);
    return after;
}

TEST(Deliverables, EveryLibraryLoadsByFileNameAndProcessesABlock) {
    EXPECT_EQ(LoadedDeliverables().size(), 13u);
    ForEachDeliverable([&](const DeliverableRow&, GuitarSpringProcFn proc) {
        SpringInstance instance(1);
        MakeDryPath(instance, 0.5f);
        MonoBlock<float> block({0.5f, -0.25f, 1.5f});
        EXPECT_EQ(block.RunOn(proc, instance), 3);
        EXPECT_EQ(block.out, (std::vector<float>{0.25f, -0.125f, 0.75f}));
    });
}

// What the register holds after a call from `caller` whose processing did or did not
// raise the precision flag (no other flag: the blocks have no denormal anywhere).
uint32_t ExpectedAfter(const DeliverableRow& row, uint32_t caller, bool raised_precision) {
    const uint32_t raised = raised_precision ? kPrecision : 0;
    switch (row.policy) {
    case gs::FpEnvFtzOnly:
    case gs::FpEnvFullRestore: return caller; // the whole register back: the flag is dropped
    case gs::FpEnvModeBits: return caller | raised; // only FTZ and DAZ back
    case gs::FpEnvNone: return caller | (FloatPathOnSse(row) ? raised : 0); // x87 arithmetic flags nothing here
    }
    return 0;
}

TEST(Deliverables, MxcsrAfterTheCallPerPolicy) {
    struct Case {
        float x, dry_gain;
        bool raises_precision;
    };
    const Case cases[] = {{0.25f, 0.5f, false}, {0.3f, 0.7f, true}};
    ForEachDeliverable([&](const DeliverableRow& row, GuitarSpringProcFn proc) {
        for (const uint32_t caller : kCallers) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string("caller ") + Hex(caller) + " inexact " +
                             (c.raises_precision ? "yes" : "no"));
                SpringInstance instance(1);
                MakeDryPath(instance, c.dry_gain);
                MonoBlock<float> block({c.x, c.x, c.x, c.x});
                const uint32_t after = CallUnderMxcsr(caller, [&] { block.RunOn(proc, instance); });
                EXPECT_EQ(after, ExpectedAfter(row, caller, c.raises_precision)) << Hex(after);
            }
        }
    });
}

// An unknown format runs no kernel, yet the exit step still puts the register back.
TEST(Deliverables, UnknownFormatStillRunsTheExitStep) {
    ForEachDeliverable([&](const DeliverableRow&, GuitarSpringProcFn proc) {
        for (const uint32_t caller : kCallers) {
            SCOPED_TRACE(std::string("caller ") + Hex(caller));
            SpringInstance instance(1);
            MakeDryPath(instance, 0.5f);
            const GuitarSpringState state_before = instance.state;
            MonoBlock<float> block(std::vector<float>(64, 0.3f), 7);
            block.out.assign(64, 42.0f);
            int32_t frames_out = 0;
            const uint32_t after = CallUnderMxcsr(caller, [&] { frames_out = block.RunOn(proc, instance); });
            EXPECT_EQ(after, caller) << Hex(after);
            EXPECT_EQ(frames_out, 64);
            EXPECT_EQ(block.out, std::vector<float>(64, 42.0f));
            EXPECT_EQ(std::memcmp(&state_before, &instance.state, sizeof state_before), 0);
        }
    });
}

// This processor's DAZ support, read here on its own: bit 6 of MXCSR_MASK in the FXSAVE
// image, which the FullRestore libraries must have found at load.
bool ProcessorSupportsDaz() {
    alignas(16) unsigned char image[512] = {};
    asm volatile("fxsave %0" : "=m"(image));
    uint32_t mask;
    std::memcpy(&mask, image + 28, sizeof mask);
    return (mask & kDaz) != 0;
}

// FTZ and DAZ as the processing sees them, from the caller's register and the policy.
struct FlushModes {
    bool ftz, daz;
};
FlushModes ExpectedDuring(const DeliverableRow& row, uint32_t caller) {
    FlushModes modes{(caller & kFtz) != 0, (caller & kDaz) != 0};
    switch (row.policy) {
    case gs::FpEnvNone: break;
    case gs::FpEnvFtzOnly: modes.ftz = true; break;
    case gs::FpEnvFullRestore:
        modes.ftz = true;
        modes.daz = modes.daz || ProcessorSupportsDaz();
        break;
    case gs::FpEnvModeBits: modes = {true, true}; break;
    }
    if (!FloatPathOnSse(row)) modes = {false, false}; // the x87 unit ignores MXCSR
    return modes;
}

// Observed through results. 1e-30 * 1e-10 is denormal: flushed under FTZ, and under DAZ
// the mix's addition reads it as 0. The denormal input 2^-140 reads as 0 under DAZ;
// otherwise dry_gain 2^100 makes it the normal 2^-40, which FTZ leaves alone.
TEST(Deliverables, FlushModesInForceDuringProcessing) {
    ForEachDeliverable([&](const DeliverableRow& row, GuitarSpringProcFn proc) {
        for (const uint32_t caller : kCallers) {
            SCOPED_TRACE(std::string("caller ") + Hex(caller));
            const FlushModes expected = ExpectedDuring(row, caller);

            SpringInstance ftz_instance(1);
            MakeDryPath(ftz_instance, 1e-30f);
            MonoBlock<float> ftz_block({1e-10f});
            CallUnderMxcsr(caller, [&] { ftz_block.RunOn(proc, ftz_instance); });
            if (expected.ftz || expected.daz) EXPECT_EQ(ftz_block.out[0], 0.0f);
            else EXPECT_EQ(std::fpclassify(ftz_block.out[0]), FP_SUBNORMAL) << ftz_block.out[0];

            SpringInstance daz_instance(1);
            MakeDryPath(daz_instance, 0x1p100f);
            MonoBlock<float> daz_block({0x1p-140f});
            CallUnderMxcsr(caller, [&] { daz_block.RunOn(proc, daz_instance); });
            EXPECT_EQ(daz_block.out[0], expected.daz ? 0.0f : 0x1p-40f);
        }
    });
}

} // namespace
} // namespace gs_test
