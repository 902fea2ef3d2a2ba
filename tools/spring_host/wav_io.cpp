#include "wav_io.h"

#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "interrupt.h"
#include "wav_data_chunk.h"

namespace spring_host {

namespace {

// The size libsndfile reads from a stream whose header declares no length.
constexpr uint32_t kStreamedDataBytes = 0xFFFFFFFFu;
// Plain WAV sizes its chunks and the whole file in 32 bits; the header needs room too.
constexpr uint64_t kWavDataLimit = 0xFFFFFFFFu - 1024;

std::runtime_error Failure(const std::string& message) { return std::runtime_error(message); }

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

// libsndfile's own name of a major or sub format, e.g. "AIFF (Apple/SGI)", "Signed 24 bit PCM".
std::string FormatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr)
        return "format 0x" + std::to_string(format);
    return info.name;
}

SampleKind KindOf(const std::string& path, int subtype) {
    if (subtype == SF_FORMAT_PCM_16) return SampleKind::Int16;
    if (subtype == SF_FORMAT_FLOAT) return SampleKind::Float32;
    throw Failure("the input " + Quoted(path) + " holds " + FormatName(subtype) +
                  " samples; the library takes 16-bit PCM or 32-bit float only");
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
    } else if (info.frames != kStreamedDataBytes / frame_bytes) {
        // A stream's frames are those its header declares, unless it declares no length.
        declared_frames_ = info.frames;
    }
}

WavReader::~WavReader() { sf_close(file_); }

int64_t WavReader::Read(void* interleaved, int64_t frames) {
    const sf_count_t got = format_.kind == SampleKind::Int16
                               ? sf_readf_short(file_, static_cast<short*>(interleaved), frames)
                               : sf_readf_float(file_, static_cast<float*>(interleaved), frames);
    if (got < frames) {
        ThrowIfInterrupted(); // the end of a stream that a signal emptied is not the input's end
        if (sf_error(file_) != SF_ERR_NO_ERROR)
            throw Failure("reading " + Quoted(path_) + " failed: " + sf_strerror(file_));
    }
    return got;
}

bool NeedsRf64(int64_t frames, int frame_bytes) {
    return frames < 0 || uint64_t(frames) > kWavDataLimit / uint64_t(frame_bytes);
}

WavWriter::WavWriter(const OutputFile& output, int channels, int sample_rate, SampleKind kind, int64_t most_frames)
    : output_(output), kind_(kind) {
    const std::string& path = output.path;
    std::string name = path + ".XXXXXX";
    fd_ = mkstemp(name.data()); // mode 0600 until Commit()
    if (fd_ < 0) throw Failure("cannot create the output " + Quoted(path) + ": " + std::strerror(errno));
    temp_path_ = name;

    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sample_rate;
    const bool rf64 = NeedsRf64(most_frames, channels * int(BytesPerSample(kind)));
    info.format = (rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | (kind == SampleKind::Int16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    file_ = sf_open_fd(fd_, SFM_WRITE, &info, SF_FALSE);
    if (file_ == nullptr) {
        close(fd_);
        unlink(temp_path_.c_str());
        throw Failure("cannot write the output " + Quoted(path) + ": " + sf_strerror(nullptr));
    }
    if (rf64) sf_command(file_, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
    // The float header's peak chunk carries the time of writing; without it equal audio
    // gives equal files.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

WavWriter::~WavWriter() {
    if (file_ != nullptr) sf_close(file_);
    if (fd_ >= 0) close(fd_);
    if (!temp_path_.empty()) unlink(temp_path_.c_str());
}

void WavWriter::Write(const void* interleaved, int64_t frames) {
    const sf_count_t put = kind_ == SampleKind::Int16
                               ? sf_writef_short(file_, static_cast<const short*>(interleaved), frames)
                               : sf_writef_float(file_, static_cast<const float*>(interleaved), frames);
    if (put != frames) throw Failure("writing " + Quoted(output_.path) + " failed: " + sf_strerror(file_));
}

void WavWriter::Commit() {
    const int closed = sf_close(file_); // writes the final header; the descriptor stays open
    file_ = nullptr;
    if (closed != 0)
        throw Failure("cannot finish the output " + Quoted(output_.path) + ": " + sf_error_number(closed));
    // On the disk before the rename, so that a crash cannot leave a replaced file empty.
    if (fsync(fd_) != 0)
        throw Failure("cannot finish the output " + Quoted(output_.path) + ": " + std::strerror(errno));
    const mode_t mode = ModeForCommit(output_);
    const int changed = fchmod(fd_, mode);
    const int closed_fd = close(fd_);
    fd_ = -1;
    if (changed != 0 || closed_fd != 0)
        throw Failure("cannot finish the output " + Quoted(output_.path) + ": " + std::strerror(errno));
    ThrowIfInterrupted(); // a signal up to here still leaves the output as it was
    MoveIntoPlace(temp_path_, output_);
    temp_path_.clear();
}

} // namespace spring_host
