// A fresh processing instance as this host keeps it: the three records and one zeroed
// block of storage carved into the two coefficient tables and every ring.
#pragma once

#include <vector>

#include "default_design.h"
#include "guitar_spring/guitar_spring.h"
#include "host_invariants.h"

namespace spring_host {

class HostInstance {
public:
    // Channel 0 (and for two channels, channel 1) from the design. Throws std::logic_error
    // naming the breach when the design leaves an invariant unmet.
    HostInstance(const SpringDesign& design, int channels);
    HostInstance(const HostInstance&) = delete;
    HostInstance& operator=(const HostInstance&) = delete;

    const GuitarSpringParams& params() const { return params_; }
    GuitarSpringState& state() { return state_; }
    const GuitarSpringState& state() const { return state_; }
    const GuitarSpringBuffers& buffers() const { return buffers_; }
    const BufferCapacities& capacities() const { return capacities_; }
    int channels() const { return channels_; }

private:
    void FillChannel(int channel, const SpringDesign& design);

    int channels_;
    GuitarSpringParams params_{};
    GuitarSpringState state_{};
    GuitarSpringBuffers buffers_{};
    BufferCapacities capacities_{};
    std::vector<float> storage_;
};

} // namespace spring_host
