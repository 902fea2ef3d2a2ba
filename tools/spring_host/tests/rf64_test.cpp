// RF64: written where an output may outgrow plain WAV's 32-bit sizes, read from files.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <limits>

#include "host_process.h"
#include "stream_writer.h"
#include "wav_fixture.h"
#include "wav_io.h"

namespace spring_host_test {
namespace {

struct ContainerCase {
    const char* name;
    int64_t frames;
    int frame_bytes;
    bool rf64;
};

TEST(SpringHostRf64, OnlyWherePlainWavMayNotReach) {
    const ContainerCase cases[] = {
        {"nothing", 0, 2, false},
        {"60 s of 96 kHz stereo float", 60 * 96000, 8, false},
        {"2 KiB short of 4 GiB", ((int64_t(1) << 32) - 2048) / 4, 4, false},
        {"4 GiB", (int64_t(1) << 32) / 4, 4, true},
        {"an hour's tail at 384 kHz, mono float", 3600 * 384000 + 100, 4, true},
        {"93 min at 96 kHz, stereo float, with a minute of tail", 94 * 60 * 96000, 8, true},
        {"a stream that declares no length, mono 16-bit", 0xFFFFFFFF / 2, 2, true},
        {"saturated", std::numeric_limits<int64_t>::max(), 8, true},
        {"negative", -1, 2, true},
    };
    for (const ContainerCase& c : cases)
        EXPECT_EQ(spring_host::NeedsRf64(c.frames, c.frame_bytes), c.rf64) << c.name;
}

// The same samples as RF64 and as WAV render alike, and RF64's 64-bit "ds64" sizes tell
// a file cut short.
TEST(SpringHostRf64, InputIsReadFromAFile) {
    ScratchDir dir;
    const std::vector<float> music = TestMusic(1, 8000, 0.5);
    WriteSoundFile(dir.Path("in.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, music});
    WriteSoundFile(dir.Path("in.rf64"), {SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 8000, music});
    ASSERT_EQ(FileBytes(dir.Path("in.rf64")).substr(0, 4), "RF64");
    const HostRun wav = RunHost({"--tail", "0", dir.Path("in.wav"), dir.Path("from_wav.wav")});
    const HostRun rf64 = RunHost({"--tail", "0", dir.Path("in.rf64"), dir.Path("from_rf64.wav")});
    ASSERT_EQ(wav.exit_code, 0) << wav.output;
    ASSERT_EQ(rf64.exit_code, 0) << rf64.output;
    EXPECT_EQ(rf64.output.find("header declares"), std::string::npos) << rf64.output;
    EXPECT_TRUE(SameBytes(FileBytes(dir.Path("from_rf64.wav")), FileBytes(dir.Path("from_wav.wav"))));

    const std::string bytes = FileBytes(dir.Path("in.rf64"));
    WriteText(dir.Path("cut.rf64"), bytes.substr(0, bytes.size() - 2 * 1000));
    const HostRun cut = RunHost({"--tail", "0", dir.Path("cut.rf64"), dir.Path("from_cut.wav")});
    ASSERT_EQ(cut.exit_code, 0) << cut.output;
    EXPECT_NE(cut.output.find("header declares 4000 frames, file holds 3000"), std::string::npos) << cut.output;
}

// libsndfile misreads RF64 from a pipe (it takes samples for a chunk header), so the
// host says so rather than render shifted samples.
TEST(SpringHostRf64, InputIsRefusedFromAStream) {
    ScratchDir dir;
    WriteSoundFile(dir.Path("in.rf64"), {SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 0.5)});
    const StandardInputFeed feed(FileBytes(dir.Path("in.rf64")));
    const HostRun run = RunHost({"--tail", "0", "/dev/stdin", dir.Path("out.wav")}, feed.setup());
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("is RF64, which libsndfile reads from a regular file only"), std::string::npos)
        << run.output;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"in.rf64"});
}

} // namespace
} // namespace spring_host_test
