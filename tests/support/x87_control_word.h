// The calling thread's x87 control word, for tests that set a caller's rounding control.
#pragma once

#include <cstdint>

namespace gs_test {

inline constexpr uint16_t kX87RoundingControl = 0x0C00;

inline uint16_t ReadX87ControlWord() {
    uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

inline void WriteX87ControlWord(uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

} // namespace gs_test
