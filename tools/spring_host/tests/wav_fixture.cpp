/*
 * Gives each test a directory that lives as long as its ScratchDir, and passes sound through
 * libsndfile as interleaved floats whatever the sample format on disk. TestMusic's samples go into
 * a SoundFile, WriteSoundFile stores it, and ReadSoundFile or FileBytes brings a result back as
 * samples or raw bytes. A sound file that cannot be opened throws, while SameBytes reports through
 * gtest.
 */
#include "wav_fixture.h"

#include <sndfile.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace spring_host_test {

ScratchDir::ScratchDir() {
    std::string name = (std::filesystem::temp_directory_path() / "spring_host_test.XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so dir_ can only be taken from
    // `name` afterwards.
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = name;
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // The error_code overload does not throw on a failed removal; an exception leaving a
    // destructor would end the whole test program.
    std::filesystem::remove_all(dir_, ignored);
}

std::vector<std::string> ScratchDir::Names() const {
    std::vector<std::string> names;
    // The iterator's order is unspecified, so sort before comparing more than one name.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
    return names;
}

bool ScratchDir::AwaitMoreNames(size_t count) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (Names().size() > count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void WriteSoundFile(const std::string& path, const SoundFile& file) {
    SF_INFO info{};
    info.format = file.format;
    info.channels = file.channels;
    info.samplerate = file.sample_rate;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (f == nullptr) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    const sf_count_t frames = static_cast<sf_count_t>(file.samples.size()) / file.channels;
    sf_writef_float(f, file.samples.data(), frames);
    sf_close(f);
}

SoundFile ReadSoundFile(const std::string& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (f == nullptr) throw std::runtime_error("cannot read " + path + ": " + sf_strerror(nullptr));
    SoundFile file{info.format, info.channels, info.samplerate, {}};
    file.samples.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(f, file.samples.data(), info.frames);
    sf_close(f);
    return file;
}

// A file that cannot be opened gives an empty string, not an exception.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    // Bounded by the shorter string; where one is a prefix of the other, the offset reported is
    // the shorter's size.
    const size_t common = std::min(actual.size(), expected.size());
    const size_t first = size_t(std::mismatch(actual.begin(), actual.begin() + common, expected.begin()).first -
                                actual.begin());
    return testing::AssertionFailure() << actual.size() << " bytes against " << expected.size()
                                       << " expected; the first difference is at byte " << first;
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::vector<float> TestMusic(int channels, int sample_rate, double seconds) {
    const size_t frames = static_cast<size_t>(seconds * sample_rate);
    std::vector<float> out(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / sample_rate;
        for (int c = 0; c < channels; ++c) {
            // The phase grows with t + t², so the pitch heard is 220 * (c + 1) * (1 + 2t): channel
            // 0 reaches 440 Hz at 0.5 s, not 330.
            const double f = 220.0 * (c + 1) * (1.0 + t); // rising, one octave apart per channel
            // Peaks stay within 0.6, so 16-bit files do not clip.
            out[i * channels + c] = float(0.6 * std::exp(-2.0 * t) * std::sin(2.0 * std::numbers::pi * f * t));
        }
    }
    return out;
}

} // namespace spring_host_test
