// The length a WAV file's header declares for its samples. libsndfile reports only the
// frames the file holds, and the two differ when a file has been cut short.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace spring_host {

// The size field of the first "data" chunk of a RIFF WAVE file, or nothing when there
// is none to read, it declares no length (0xFFFFFFFF, as streaming writers leave it) or
// the input is not a regular file.
std::optional<uint32_t> DeclaredDataBytes(const std::string& path);

} // namespace spring_host
