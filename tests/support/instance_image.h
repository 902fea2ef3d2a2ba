// Byte images of a processing instance, for checks that a call changed exactly what it
// may: records and storage compared bit for bit, NaN payloads and signed zeros included.
#pragma once

#include <cstring>
#include <vector>

#include "spring_instance.h"

namespace gs_test {

template <class T>
std::vector<unsigned char> BytesOf(const T* p, size_t count = 1) {
    std::vector<unsigned char> bytes(sizeof(T) * count);
    if (!bytes.empty()) std::memcpy(bytes.data(), p, bytes.size());
    return bytes;
}

// What two instances with the same history hold alike: the parameter and state records and
// every ring. The buffer array is left out, since its pointers differ between instances.
struct InstanceImage {
    std::vector<unsigned char> params, state, rings;
    bool operator==(const InstanceImage&) const = default;
};
InstanceImage ImageOf(const SpringInstance& instance);

// Everything a call must leave alone besides the state and the rings: the buffer array and
// both coefficient tables.
struct ReadOnlyImage {
    std::vector<unsigned char> params, buffers, prototype, fir;
    bool operator==(const ReadOnlyImage&) const = default;
};
ReadOnlyImage ReadOnlyImageOf(const SpringInstance& instance);

} // namespace gs_test
