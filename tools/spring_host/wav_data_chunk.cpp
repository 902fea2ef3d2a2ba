#include "wav_data_chunk.h"

#include <unistd.h>

#include <cstring>

namespace spring_host {

namespace {

uint64_t LittleEndian(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

bool ReadAt(int fd, uint64_t offset, unsigned char* bytes, size_t count) {
    return pread(fd, bytes, count, off_t(offset)) == ssize_t(count);
}

} // namespace

std::optional<uint64_t> DeclaredDataBytes(int fd) {
    unsigned char riff[12];
    if (!ReadAt(fd, 0, riff, sizeof riff) || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;
    const bool rf64 = std::memcmp(riff, "RF64", 4) == 0;
    if (!rf64 && std::memcmp(riff, "RIFF", 4) != 0) return std::nullopt;
    // RF64 keeps the 64-bit sizes in a "ds64" chunk and leaves kUndeclaredDataBytes in
    // the chunks' own size fields.
    std::optional<uint64_t> ds64_data;
    // Chunks follow one another, each an id, a size and the body padded to an even length.
    unsigned char chunk[8];
    for (uint64_t at = sizeof riff; ReadAt(fd, at, chunk, sizeof chunk);) {
        const uint32_t size = uint32_t(LittleEndian(chunk + 4, 4));
        unsigned char sizes[16];
        if (rf64 && std::memcmp(chunk, "ds64", 4) == 0 && size >= sizeof sizes &&
            ReadAt(fd, at + sizeof chunk, sizes, sizeof sizes))
            ds64_data = LittleEndian(sizes + 8, 8); // after the RIFF size
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (size != kUndeclaredDataBytes) return size;
            return rf64 ? ds64_data : std::nullopt;
        }
        at += sizeof chunk + uint64_t(size) + (size & 1);
    }
    return std::nullopt;
}

} // namespace spring_host
