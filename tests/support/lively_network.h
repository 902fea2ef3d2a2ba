// Network parameters under which every ring, junction weight and biquad of a channel
// carries signal, so that tests which compare whole records cover the network too.
#pragma once

#include "spring_instance.h"

namespace gs_test {

// Delays stay within rings of the default RingLengths (four entries each); the loops decay.
void SetLivelyNetwork(GuitarSpringNetworkParams& p);

} // namespace gs_test
