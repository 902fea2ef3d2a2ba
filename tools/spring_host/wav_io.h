// WAV files over libsndfile, in the two sample formats the library takes: 16-bit PCM and
// 32-bit float, one or two interleaved channels; RF64 where plain WAV's 32-bit sizes do
// not reach. Each file is read or written through one descriptor. Every failure throws
// std::runtime_error with a message for the user, and a signal throws Interrupted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "frame_stream.h"
#include "input_file.h"
#include "output_file.h"
#include "temporary_file.h"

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

// Plain WAV sizes its chunks and the whole file in 32 bits; the header needs room too.
constexpr uint64_t kPlainWavDataLimit = 0xFFFFFFFFu - 1024;

// Writes into a new file beside `output.path` and moves it there only in Commit(), so a
// failed or interrupted run leaves the output as it was. The file is plain WAV, so that
// every reader takes it, until its samples would pass `plain_limit_bytes`; then what has
// been written moves into an RF64 file, which takes the rest.
class WavWriter final : public FrameSink {
public:
    WavWriter(const OutputFile& output, int channels, int sample_rate, SampleKind kind,
              uint64_t plain_limit_bytes = kPlainWavDataLimit);
    ~WavWriter() override;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    void Write(const void* interleaved, int64_t frames) override;
    void Commit();

private:
    void Open(int major_format);
    void MoveToRf64();

    OutputFile output_;
    int channels_;
    int sample_rate_;
    SampleKind kind_;
    int64_t plain_limit_frames_;
    int64_t frames_ = 0;
    bool rf64_ = false;
    std::unique_ptr<TemporaryFile> temp_;
    sf_private_tag* file_ = nullptr;
};

} // namespace spring_host
