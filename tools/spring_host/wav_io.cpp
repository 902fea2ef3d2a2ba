/*
 * Reads and writes WAV audio as interleaved frames, passing samples through libsndfile in the
 * caller's buffer type, short or float. WavReader checks the path, container, sample format and
 * channel count before any Read(), so its format() describes a file already accepted. WavWriter
 * sends each Write() to a temporary file that replaces the destination when Commit() succeeds;
 * destroying it earlier discards that file. Commit() is the last call on a writer, since it closes
 * the handle that Write() uses.
 */
#include "wav_io.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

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

// open() tells a missing file from an unreadable one, which libsndfile does not.
void RequireReadableFile(const std::string& path) {
    struct stat st{};
    if (stat(path.c_str(), &st) != 0)
        throw Failure("cannot read the input " + Quoted(path) + ": " + std::strerror(errno));
    // Opening a directory with O_RDONLY succeeds, so the open() below would not catch this case.
    if (S_ISDIR(st.st_mode)) throw Failure("the input " + Quoted(path) + " is a directory, not a WAV file");
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) throw Failure("cannot read the input " + Quoted(path) + ": " + std::strerror(errno));
    close(fd);
}

// Expects the subtype bits alone; with the container bits still set, neither comparison would
// match.
SampleKind KindOf(const std::string& path, int subtype) {
    if (subtype == SF_FORMAT_PCM_16) return SampleKind::Int16;
    if (subtype == SF_FORMAT_FLOAT) return SampleKind::Float32;
    throw Failure("the input " + Quoted(path) + " holds " + FormatName(subtype) +
                  " samples; the library takes 16-bit PCM or 32-bit float only");
}

} // namespace

const char* SampleKindName(SampleKind kind) { return kind == SampleKind::Int16 ? "16-bit PCM" : "32-bit float"; }

WavReader::WavReader(const std::string& path) : path_(path) {
    RequireReadableFile(path);
    SF_INFO info{};
    file_ = sf_open(path.c_str(), SFM_READ, &info);
    if (file_ == nullptr)
        throw Failure("the input " + Quoted(path) + " is not a WAV file (" + sf_strerror(nullptr) + ")");
    // A constructor that throws never runs its destructor, so the handle has to be closed here on
    // each refusal.
    try {
        const int major = info.format & SF_FORMAT_TYPEMASK;
        if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX)
            throw Failure("the input " + Quoted(path) + " is a " + FormatName(major) + " file, not WAV");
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
    const std::optional<uint32_t> declared = DeclaredDataBytes(path);
    // Bytes become whole frames by integer division: 1002 declared bytes of 16-bit stereo, at 4
    // bytes a frame, give 250. With no declared length the count falls back to the frames present,
    // so the file does not appear cut short.
    declared_frames_ = declared ? *declared / (info.channels * BytesPerSample(format_.kind)) : info.frames;
}

WavReader::~WavReader() { sf_close(file_); }

int64_t WavReader::Read(void* interleaved, int64_t frames) {
    const sf_count_t got = format_.kind == SampleKind::Int16
                               ? sf_readf_short(file_, static_cast<short*>(interleaved), frames)
                               : sf_readf_float(file_, static_cast<float*>(interleaved), frames);
    // A short count is normal at the end of the file and is returned as it is, down to 0; it
    // becomes a failure only when libsndfile also reports an error.
    if (got < frames && sf_error(file_) != SF_ERR_NO_ERROR)
        throw Failure("reading " + Quoted(path_) + " failed: " + sf_strerror(file_));
    return got;
}

WavWriter::WavWriter(const OutputFile& output, int channels, int sample_rate, SampleKind kind)
    : path_(output.path), mode_(output.mode), kind_(kind) {
    const std::string& path = output.path;
    // The temporary name shares the destination's directory, and so normally its filesystem, which
    // rename() needs to replace the file in one step.
    std::string name = path + ".XXXXXX";
    const int fd = mkstemp(name.data()); // mode 0600 until Commit(), which gives it mode_
    if (fd < 0) throw Failure("cannot create the output " + Quoted(path) + ": " + std::strerror(errno));
    close(fd);
    temp_path_ = name;

    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sample_rate;
    info.format = SF_FORMAT_WAV | (kind == SampleKind::Int16 ? SF_FORMAT_PCM_16 : SF_FORMAT_FLOAT);
    file_ = sf_open(temp_path_.c_str(), SFM_WRITE, &info);
    if (file_ == nullptr) {
        // The destructor will not run after this throw, so the empty file mkstemp() made is
        // removed here.
        std::remove(temp_path_.c_str());
        throw Failure("cannot write the output " + Quoted(path) + ": " + sf_strerror(nullptr));
    }
    // The float header's peak chunk carries the time of writing; without it equal audio
    // gives equal files.
    sf_command(file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
}

WavWriter::~WavWriter() {
    // A handle still open means Commit() was not reached, for example because an exception is
    // unwinding, so the partial file is dropped.
    if (file_ != nullptr) {
        sf_close(file_);
        std::remove(temp_path_.c_str());
    }
}

void WavWriter::Write(const void* interleaved, int64_t frames) {
    const sf_count_t put = kind_ == SampleKind::Int16
                               ? sf_writef_short(file_, static_cast<const short*>(interleaved), frames)
                               : sf_writef_float(file_, static_cast<const float*>(interleaved), frames);
    if (put != frames) throw Failure("writing " + Quoted(path_) + " failed: " + sf_strerror(file_));
}

void WavWriter::Commit() {
    // Closing comes first because libsndfile completes the header then, and a failure here must
    // stop the rename. Clearing file_ keeps the destructor from closing the handle again or
    // removing anything.
    const int closed = sf_close(file_);
    file_ = nullptr;
    // The tests stop at the first failure, so the mode is set before the file appears under its
    // final name.
    if (closed != 0 || chmod(temp_path_.c_str(), mode_) != 0 || std::rename(temp_path_.c_str(), path_.c_str()) != 0) {
        // The reason is taken before std::remove(), which may overwrite errno. A failed close has
        // its own libsndfile code; the other two steps report through errno.
        const std::string reason = closed != 0 ? sf_error_number(closed) : std::strerror(errno);
        std::remove(temp_path_.c_str());
        throw Failure("cannot finish the output " + Quoted(path_) + ": " + reason);
    }
}

} // namespace spring_host
