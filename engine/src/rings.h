// Index rules shared by every ring of the engine, and the mirrored ring.
#pragma once

#include <cstdint>

namespace gs {

// A write index i of a ring whose last index is L moves to i + 1, wrapping L to 0.
inline int32_t AdvanceIndex(int32_t i, int32_t last) {
    return i + 1 <= last ? i + 1 : i - last;
}

// Element at delay d from write index i: delay 0 and delay L + 1 give i itself, the oldest.
inline int32_t ReadIndex(int32_t i, int32_t delay, int32_t last) {
    return i >= delay ? i - delay : i + last + 1 - delay;
}

inline constexpr int32_t kMirroredEntries = 512;

// A 512-entry ring stored twice in 1024 floats, so any window of up to 512 of the newest
// entries is one contiguous run read without a wrap test.
struct MirroredRing {
    float* storage;
    int32_t last; // 511
    int32_t& write;

    // Stores v at both copies and returns the write index after the write.
    int32_t Push(float v) const {
        const int32_t i = write;
        storage[i] = v;
        storage[i + kMirroredEntries] = v;
        const int32_t next = AdvanceIndex(i, last);
        write = next;
        return next;
    }

    // The newest entry, for the write index `after` that followed its write.
    const float* Newest(int32_t after) const { return storage + after + kMirroredEntries - 1; }
};

} // namespace gs
