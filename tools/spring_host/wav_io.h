// WAV files over libsndfile, in the two sample formats the library takes: 16-bit PCM and
// 32-bit float, one or two interleaved channels. Every failure throws std::runtime_error
// with a message for the user.
#pragma once

#include <cstdint>
#include <string>

#include "frame_stream.h"
#include "output_file.h"

struct sf_private_tag;

namespace spring_host {

struct AudioFormat {
    int channels = 1;
    int sample_rate = 44100;
    SampleKind kind = SampleKind::Float32;
    int64_t frames = 0; // of an input, those the file holds; unknown (0) for an output being written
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
    // The frames the header declares; more than format().frames when the file is cut short.
    int64_t declared_frames() const { return declared_frames_; }
    int64_t Read(void* interleaved, int64_t frames) override;

private:
    std::string path_;
    sf_private_tag* file_ = nullptr;
    AudioFormat format_;
    int64_t declared_frames_ = 0;
};

// Writes into a new file beside `output.path` and moves it there, with `output.mode`, only
// in Commit(), so a failed or interrupted run leaves the output as it was.
class WavWriter final : public FrameSink {
public:
    WavWriter(const OutputFile& output, int channels, int sample_rate, SampleKind kind);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const void* interleaved, int64_t frames) override;
    void Commit();

private:
    std::string path_;
    mode_t mode_;
    std::string temp_path_;
    sf_private_tag* file_ = nullptr;
    SampleKind kind_;
};

} // namespace spring_host
