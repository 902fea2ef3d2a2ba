// The length a WAV or RF64 file's header declares for its samples. libsndfile reports
// only the frames a file holds, and the two differ when a file has been cut short.
#pragma once

#include <cstdint>
#include <optional>

namespace spring_host {

// The data size a writer that streams, and cannot go back, leaves in a plain WAV header.
constexpr uint32_t kUndeclaredDataBytes = 0xFFFFFFFFu;

// The size of the first "data" chunk of the RIFF WAVE or RF64 file open at `fd`, read
// with pread so that the descriptor's offset stays where it is; nothing when there is
// none to read or it declares no length (kUndeclaredDataBytes in plain WAV). `fd` must
// be a regular file: a pipe has no offsets to read at.
std::optional<uint64_t> DeclaredDataBytes(int fd);

} // namespace spring_host
