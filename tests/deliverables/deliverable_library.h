// The built deliverables as a host meets them: a table row per library file, loaded by
// its file name and looked up by the entry's name.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_traits.h"
#include "guitar_spring/guitar_spring.h"

namespace gs_test {

enum class Isa { SSE2, SSE, X87 };

struct DeliverableRow {
    int release;
    const char* name;
    Isa isa;
    gs::FpEnvPolicy policy;
    bool exports_string_class;
    const char* file; // relative to the build dir, which is the tests' working directory
};

// Every row of targets/deliverables.cmake.
const std::vector<DeliverableRow>& AllDeliverables();

// Whether the row's float arithmetic runs on the SSE unit (and so under MXCSR): everything
// on x86-64, where the rows differ by traits only; all but the x87 rows on 32-bit x86.
bool FloatPathOnSse(const DeliverableRow& row);

// The 2007 SSE and SSE2 builds, whose NaN mix comes out at the lower bound.
bool NanToLowerBound(const DeliverableRow& row);

std::string Describe(const DeliverableRow& row);

struct LoadedDeliverable {
    DeliverableRow row;
    GuitarSpringProcFn proc; // nullptr when the file did not load or lacks the entry
    std::string error;
};

// Every row's library, loaded by its file name once per process and kept loaded, as a
// host keeps it; the entry looked up by name.
const std::vector<LoadedDeliverable>& LoadedDeliverables();

// Runs `check(row, proc)` for every deliverable under its name; one that did not load
// fails the test with the loader's reason.
template <class F>
void ForEachDeliverable(F&& check) {
    for (const LoadedDeliverable& d : LoadedDeliverables()) {
        SCOPED_TRACE(Describe(d.row));
        if (d.proc == nullptr) {
            ADD_FAILURE() << d.error;
            continue;
        }
        check(d.row, d.proc);
    }
}

} // namespace gs_test
