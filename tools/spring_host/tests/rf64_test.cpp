// RF64: written where an output outgrows plain WAV's 32-bit sizes, read from files.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host_process.h"
#include "stream_writer.h"
#include "wav_fixture.h"
#include "wav_io.h"

namespace spring_host_test {
namespace {

struct WriterCase {
    const char* name;
    spring_host::SampleKind kind;
    int channels;
    int64_t frames;   // written in blocks of 300
    const char* magic; // "RIFF" for plain WAV
};

// The writer turns to RF64 where plain WAV's sizes would not reach, here 1000 frames'
// worth, and keeps every sample across the move, wherever the block that crosses ends.
TEST(SpringHostRf64, TheWriterMovesToRf64PastThePlainLimit) {
    using spring_host::SampleKind;
    const WriterCase cases[] = {
        {"16-bit mono within", SampleKind::Int16, 1, 1000, "RIFF"},
        {"16-bit mono past", SampleKind::Int16, 1, 2500, "RF64"},
        {"float stereo past", SampleKind::Float32, 2, 1001, "RF64"},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.Path("out.wav");
        const size_t frame_bytes = size_t(c.channels) * spring_host::BytesPerSample(c.kind);
        std::vector<float> expected = TestMusic(c.channels, 8000, 1.0);
        expected.resize(size_t(c.frames) * c.channels);
        std::vector<unsigned char> samples(expected.size() * spring_host::BytesPerSample(c.kind));
        for (size_t i = 0; i < expected.size(); ++i) {
            if (c.kind == SampleKind::Int16) {
                const int16_t s = int16_t(expected[i] * 32767.0f);
                std::memcpy(&samples[2 * i], &s, 2);
                expected[i] = float(s) / 32768.0f; // as libsndfile reads it back
            } else {
                std::memcpy(&samples[4 * i], &expected[i], 4);
            }
        }
        {
            spring_host::WavWriter writer({path, 0644, false}, c.channels, 8000, c.kind, 1000 * frame_bytes);
            for (int64_t at = 0; at < c.frames; at += 300)
                writer.Write(samples.data() + at * frame_bytes, std::min<int64_t>(300, c.frames - at));
            writer.Commit();
        }
        EXPECT_EQ(FileBytes(path).substr(0, 4), c.magic);
        EXPECT_EQ(ReadSoundFile(path).samples, expected);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.wav"}) << "a temporary file was left";
    }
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
