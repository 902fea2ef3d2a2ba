// WAV files over libsndfile, in the two sample formats the library takes: 16-bit PCM and
// 32-bit float, one or two interleaved channels. Every failure throws std::runtime_error
// with a message for the user.
#pragma once

#include <cstdint>
#include <string>

#include "frame_stream.h"

struct sf_private_tag;

namespace spring_host {

struct AudioFormat {
    int channels = 1;
    int sample_rate = 44100;
    SampleKind kind = SampleKind::Float32;
    int64_t frames = 0; // of an input; unknown (0) for an output being written
};

// "16-bit PCM" or "32-bit float".
const char* SampleKindName(SampleKind kind);

class WavReader final : public FrameSource {
public:
    // Refuses, saying why, a missing or unreadable file, one that is not WAV, and sample
    // formats or channel counts the library does not take.
    explicit WavReader(const std::string& path);
    ~WavReader() override;
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    const AudioFormat& format() const { return format_; }
    int64_t Read(void* interleaved, int64_t frames) override;

private:
    std::string path_;
    sf_private_tag* file_ = nullptr;
    AudioFormat format_;
};

// Writes into a new file beside `path` and moves it onto `path` only in Commit(), so a
// failed run leaves `path` as it was.
class WavWriter final : public FrameSink {
public:
    WavWriter(const std::string& path, int channels, int sample_rate, SampleKind kind);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const void* interleaved, int64_t frames) override;
    void Commit();

private:
    std::string path_;
    std::string temp_path_;
    sf_private_tag* file_ = nullptr;
    SampleKind kind_;
};

} // namespace spring_host
