/*
 * Turns an instance's records, rings and tables into byte vectors that stay as they are when the
 * instance runs on.
 */
#include "instance_image.h"

namespace gs_test {

InstanceImage ImageOf(const SpringInstance& instance) {
    const std::vector<float> rings = instance.RingContents();
    return {BytesOf(&instance.params), BytesOf(&instance.state), BytesOf(rings.data(), rings.size())};
}

ReadOnlyImage ReadOnlyImageOf(const SpringInstance& instance) {
    // The buffers record contributes its pointers, not the samples behind them.
    return {BytesOf(&instance.params), BytesOf(&instance.buffers),
            BytesOf(instance.prototype.data(), instance.prototype.size()),
            BytesOf(instance.fir.data(), instance.fir.size())};
}

} // namespace gs_test
