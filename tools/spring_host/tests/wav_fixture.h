// Scratch files for the end-to-end tests: a private directory, and sound files of any
// format libsndfile writes, made and read without the host's own code.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace spring_host_test {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> Names() const;
    // True once the directory holds more than `count` names (waits 10 s at most): a run
    // has made its temporary output.
    bool AwaitMoreNames(size_t count) const;

private:
    std::filesystem::path dir_;
};

struct SoundFile {
    int format = 0; // libsndfile's major | subtype
    int channels = 0;
    int sample_rate = 0;
    std::vector<float> samples; // interleaved, as libsndfile converts them to float
};

void WriteSoundFile(const std::string& path, const SoundFile& file);
SoundFile ReadSoundFile(const std::string& path);
std::string FileBytes(const std::string& path);
// Equal bytes; else the sizes and the first offset that differs, not the bytes, which
// for a sound file would fill the log.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected);
void WriteText(const std::string& path, const std::string& text);

// `seconds` of a decaying chirp at `sample_rate` on each channel, the channels different.
std::vector<float> TestMusic(int channels, int sample_rate, double seconds);

} // namespace spring_host_test
