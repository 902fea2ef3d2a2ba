#include "wav_data_chunk.h"

#include <sys/stat.h>

#include <cstring>
#include <fstream>

namespace spring_host {

namespace {

uint32_t LittleEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

} // namespace

std::optional<uint32_t> DeclaredDataBytes(const std::string& path) {
    // A second reader of a pipe would take bytes from the one that reads the samples.
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    char riff[12];
    if (!in.read(riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // Chunks follow one another, each an id, a size and the body padded to an even length.
    for (char chunk[8]; in.read(chunk, sizeof chunk);) {
        const uint32_t size = LittleEndian32(chunk + 4);
        // A writer that streams and cannot go back leaves the largest size: no length at all.
        if (std::memcmp(chunk, "data", 4) == 0) return size == 0xFFFFFFFFu ? std::nullopt : std::optional(size);
        in.seekg(std::streamoff(size) + (size & 1), std::ios::cur);
    }
    return std::nullopt;
}

} // namespace spring_host
