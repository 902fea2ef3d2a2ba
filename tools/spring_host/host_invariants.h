// The limits a host keeps for the library, checked on a fresh instance before its first
// call: the library itself tests none of them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "guitar_spring/guitar_spring.h"
#include "record_fields.h"

namespace spring_host {

// Floats behind each element of GuitarSpringBuffers (0 where an element is unused).
using BufferCapacities = std::array<size_t, kBufferElements>;

// Every limit that the records of a fresh instance break, one sentence each; empty when
// the library can run them. `channels` is 1 or 2.
std::vector<std::string> InvariantBreaches(const GuitarSpringParams& params, const GuitarSpringState& state,
                                           const GuitarSpringBuffers& buffers, const BufferCapacities& capacities,
                                           int channels);

} // namespace spring_host
