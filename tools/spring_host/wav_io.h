// WAV files over libsndfile, in the two sample formats the library takes: 16-bit PCM and
// 32-bit float, one or two interleaved channels; RF64 where plain WAV's 32-bit sizes do
// not reach. Each file is read or written through one descriptor. Every failure throws
// std::runtime_error with a message for the user, and a signal throws Interrupted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame_stream.h"
#include "input_file.h"
#include "output_file.h"

struct sf_private_tag;

namespace spring_host {

struct AudioFormat {
    int channels = 1;
    int sample_rate = 44100;
    SampleKind kind = SampleKind::Float32;
    int64_t frames = 0; // of an input, those a file holds or a stream's header declares
};

// "16-bit PCM" or "32-bit float".
const char* SampleKindName(SampleKind kind);

class WavReader final : public FrameSource {
public:
    // Refuses, saying why, a missing or unreadable file, one that is not WAV or RF64 (RF64
    // from a regular file only: libsndfile misreads it from a stream), and sample formats
    // or channel counts the library does not take.
    explicit WavReader(const std::string& path);
    ~WavReader() override;
    WavReader(const WavReader&) = delete;
    WavReader& operator=(const WavReader&) = delete;

    const AudioFormat& format() const { return format_; }
    // The frames the header declares, if it declares a length: more than are read when
    // the input is cut short.
    std::optional<int64_t> declared_frames() const { return declared_frames_; }
    int64_t Read(void* interleaved, int64_t frames) override;

private:
    std::string path_;
    InputFile input_;
    sf_private_tag* file_ = nullptr;
    AudioFormat format_;
    std::optional<int64_t> declared_frames_;
};

// Whether `frames` frames of `frame_bytes` each may outgrow plain WAV.
bool NeedsRf64(int64_t frames, int frame_bytes);

// Writes into a new file beside `output.path` and moves it there only in Commit(), so a
// failed or interrupted run leaves the output as it was. A file that may hold more than
// plain WAV can (`most_frames`) is written as RF64, which libsndfile turns back into
// plain WAV at the end if it stayed small enough.
class WavWriter final : public FrameSink {
public:
    WavWriter(const OutputFile& output, int channels, int sample_rate, SampleKind kind, int64_t most_frames);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const void* interleaved, int64_t frames) override;
    void Commit();

private:
    OutputFile output_;
    std::string temp_path_; // empty once moved into place
    int fd_ = -1;
    sf_private_tag* file_ = nullptr;
    SampleKind kind_;
};

} // namespace spring_host
