#include "wav_io.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "interrupt.h"
#include "wav_data_chunk.h"

namespace spring_host {

namespace {

std::runtime_error Failure(const std::string& message) { return std::runtime_error(message); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// libsndfile's own name of a major or sub format, e.g. "AIFF (Apple/SGI)", "Signed 24 bit PCM".
std::string FormatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    // This query needs no open file, hence the null handle. It looks up either a major format or a
    // subtype, so callers mask info.format down to one of them first.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr)
        return "format 0x" + std::to_string(format);
    return info.name;
}

// Expects the subtype bits alone; with the container bits still set, neither comparison would
// match.
SampleKind KindOf(const std::string& path, int subtype) {
    if (subtype == SF_FORMAT_PCM_16) return SampleKind::Int16;
    if (subtype == SF_FORMAT_FLOAT) return SampleKind::Float32;
    throw Failure("the input " + Quoted(path) + " holds " + FormatName(subtype) +
                  " samples; the library takes 16-bit PCM or 32-bit float only");
}

// libsndfile's frame calls for the two sample formats, which it passes through unscaled.
sf_count_t ReadFrames(SNDFILE* file, SampleKind kind, void* interleaved, sf_count_t frames) {
    return kind == SampleKind::Int16 ? sf_readf_short(file, static_cast<short*>(interleaved), frames)
                                     : sf_readf_float(file, static_cast<float*>(interleaved), frames);
}

sf_count_t WriteFrames(SNDFILE* file, SampleKind kind, const void* interleaved, sf_count_t frames) {
    return kind == SampleKind::Int16 ? sf_writef_short(file, static_cast<const short*>(interleaved), frames)
                                     : sf_writef_float(file, static_cast<const float*>(interleaved), frames);
}

} // namespace

const char* SampleKindName(SampleKind kind) { return kind == SampleKind::Int16 ? "16-bit PCM" : "32-bit float"; }

WavReader::WavReader(const std::string& path) : path_(path), input_(path) {
    SF_INFO info{};
    file_ = sf_open_fd(input_.fd(), SFM_READ, &info, SF_FALSE);
    if (file_ == nullptr) {
        ThrowIfInterrupted(); // a stream that a signal emptied is no WAV file either
        throw Failure("the input " + Quoted(path) + " is not a WAV file (" + sf_strerror(nullptr) + ")");
    }
    try {
        const int major = info.format & SF_FORMAT_TYPEMASK;
        if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX && major != SF_FORMAT_RF64)
            throw Failure("the input " + Quoted(path) + " is a " + FormatName(major) + " file, not WAV");
        if (major == SF_FORMAT_RF64 && !input_.regular())
            throw Failure("the input " + Quoted(path) +
                          " is RF64, which libsndfile reads from a regular file only, not from a stream");
        format_.kind = KindOf(path, info.format & SF_FORMAT_SUBMASK);
        if (info.channels != 1 && info.channels != 2)
            throw Failure("the input " + Quoted(path) + " has " + std::to_string(info.channels) +
                          " channels; the library takes 1 or 2");
    } catch (...) {
        sf_close(file_);
        throw;
    }
    format_.channels = info.channels;
    format_.sample_rate = info.samplerate;
    format_.frames = info.frames;
    const int64_t frame_bytes = info.channels * int64_t(BytesPerSample(format_.kind));
    if (input_.regular()) {
        // libsndfile counts the frames a file holds; its header may declare more.
        if (const std::optional<uint64_t> bytes = DeclaredDataBytes(input_.fd()))
            declared_frames_ = int64_t(*bytes / uint64_t(frame_bytes));
    } else if (info.frames != kUndeclaredDataBytes / frame_bytes) {
        // A stream's frames are those its header declares, unless it declares no length.
        declared_frames_ = info.frames;
    }
}

WavReader::~WavReader() { sf_close(file_); }

int64_t WavReader::Read(void* interleaved, int64_t frames) {
    const sf_count_t got = ReadFrames(file_, format_.kind, interleaved, frames);
    if (got < frames) {
        ThrowIfInterrupted(); // the end of a stream that a signal emptied is not the input's end
        if (sf_error(file_) != SF_ERR_NO_ERROR)
            throw Failure("reading " + Quoted(path_) + " failed: " + sf_strerror(file_));
    }
    return got;
}

WavWriter::WavWriter(const OutputFile& output, int channels, int sample_rate, SampleKind kind,
                     uint64_t plain_limit_bytes)
    : output_(output), channels_(channels), sample_rate_(sample_rate), kind_(kind),
      plain_limit_frames_(int64_t(plain_limit_bytes / (uint64_t(channels) * BytesPerSample(kind)))) {
    Open(SF_FORMAT_WAV);
}

WavWriter::~WavWriter() {
    if (file_ != nullptr) sf_close(file_);
}

void WavWriter::Open(int major_format) {
    auto temp = std::make_unique<TemporaryFile>(output_.path);
    SF_INFO info{};
    info.channels = channels_;
    info.samplerate = sample_rate_;
    info.format = major_format | (kind_ == SampleKind::Int16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    SNDFILE* file = sf_open_fd(temp->fd(), SFM_WRITE, &info, SF_FALSE);
    if (file == nullptr)
        throw Failure("cannot write the output " + Quoted(output_.path) + ": " + sf_strerror(nullptr));
    // The float header's peak chunk carries the time of writing; without it equal audio
    // gives equal files. libsndfile keeps it in RF64 whatever is asked.
    sf_command(file, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
    if (file_ != nullptr) sf_close(file_);
    file_ = file;
    temp_ = std::move(temp);
}

void WavWriter::MoveToRf64() {
    // The plain file is complete and valid up to here; it is read back through libsndfile.
    const int closed = sf_close(file_);
    file_ = nullptr;
    if (closed != 0)
        throw Failure("writing " + Quoted(output_.path) + " failed: " + sf_error_number(closed));
    std::unique_ptr<TemporaryFile> plain = std::move(temp_);
    Open(SF_FORMAT_RF64);
    if (lseek(plain->fd(), 0, SEEK_SET) != 0)
        throw Failure("writing " + Quoted(output_.path) + " failed: " + std::strerror(errno));
    SF_INFO info{};
    SNDFILE* reader = sf_open_fd(plain->fd(), SFM_READ, &info, SF_FALSE);
    if (reader == nullptr)
        throw Failure("writing " + Quoted(output_.path) + " failed: " + sf_strerror(nullptr));
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closing(reader, sf_close);
    constexpr sf_count_t kBlock = 1 << 16;
    std::vector<unsigned char> block(size_t(kBlock) * channels_ * BytesPerSample(kind_));
    int64_t copied = 0;
    for (sf_count_t got; (got = ReadFrames(reader, kind_, block.data(), kBlock)) > 0;) {
        ThrowIfInterrupted();
        if (WriteFrames(file_, kind_, block.data(), got) != got) throw Failure("writing " + Quoted(output_.path) + " failed: " + sf_strerror(file_));
        copied += got;
    }
    if (copied != frames_)
        throw Failure("writing " + Quoted(output_.path) + " failed: " + std::to_string(copied) + " of " +
                      std::to_string(frames_) + " frames read back");
    rf64_ = true;
}

void WavWriter::Write(const void* interleaved, int64_t frames) {
    if (!rf64_ && frames_ + frames > plain_limit_frames_) MoveToRf64();
    if (WriteFrames(file_, kind_, interleaved, frames) != frames) throw Failure("writing " + Quoted(output_.path) + " failed: " + sf_strerror(file_));
    frames_ += frames;
}

void WavWriter::Commit() {
    const int closed = sf_close(file_); // writes the final header; the descriptor stays open
    file_ = nullptr;
    if (closed != 0)
        throw Failure("cannot finish the output " + Quoted(output_.path) + ": " + sf_error_number(closed));
    // Mode and samples on the disk before the rename, so that a crash cannot leave a
    // replaced file empty.
    const int fd = temp_->fd();
    int error = fchmod(fd, ModeForCommit(output_)) == 0 && fsync(fd) == 0 ? 0 : errno;
    if (error == 0) error = temp_->Close();
    if (error != 0) throw Failure("cannot finish the output " + Quoted(output_.path) + ": " + std::strerror(error));
    ThrowIfInterrupted(); // a signal up to here still leaves the output as it was
    if (!MoveIntoPlace(temp_->path(), output_)) temp_->Keep();
}

} // namespace spring_host
