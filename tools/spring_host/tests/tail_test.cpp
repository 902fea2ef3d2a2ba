// The tail after the input: rendered until the output has died away, of a fixed length
// with --tail, and never longer than 60 s.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "host_process.h"
#include "test_signal.h"
#include "wav_fixture.h"

namespace spring_host_test {
namespace {

constexpr float kQuietLevel = 1.58489319e-5f; // -96 dBFS

bool QuietFrame(const SoundFile& f, size_t frame) {
    for (int c = 0; c < f.channels; ++c)
        if (!(std::fabs(f.samples[frame * f.channels + c]) < kQuietLevel)) return false;
    return true;
}

size_t Frames(const SoundFile& f) { return f.samples.size() / f.channels; }

std::string TailSummary(size_t frames, size_t tail) {
    return "wrote " + std::to_string(frames) + " frames (" + std::to_string(tail) + " of tail)";
}

// Both files start with the same frames, as far as the shorter goes.
bool SharePrefix(const SoundFile& a, const SoundFile& b) {
    const size_t n = std::min(a.samples.size(), b.samples.size());
    return std::equal(a.samples.begin(), a.samples.begin() + n, b.samples.begin());
}

struct QuietCase {
    const char* name;
    int format; // of the input; 0 for the built-in pluck
    int channels;
    int sample_rate;
    bool mono_to_stereo;
};

void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }

class SpringHostQuietTail : public testing::TestWithParam<QuietCase> {};

// The output ends at the frame that completes 100 ms below -96 dBFS on every channel,
// and up to the input's end it is what the render without a tail gives.
TEST_P(SpringHostQuietTail, EndsOnceTheOutputHasStayedQuietFor100Ms) {
    const QuietCase& c = GetParam();
    ScratchDir dir;
    std::vector<std::string> input;
    size_t input_frames = size_t(spring_host::kPluckSeconds * spring_host::kTestSignalRate);
    if (c.format != 0) {
        input = {dir.Path("in.wav")};
        input_frames = size_t(0.5 * c.sample_rate);
        WriteSoundFile(input[0], {c.format, c.channels, c.sample_rate, TestMusic(c.channels, c.sample_rate, 0.5)});
    }
    if (c.mono_to_stereo) input.insert(input.begin(), "-s");
    auto run_with = [&](std::vector<std::string> args, const std::string& output) {
        args.insert(args.end(), input.begin(), input.end());
        args.push_back(dir.Path(output));
        return RunHost(args);
    };
    const HostRun run = run_with({}, "tail.wav");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const HostRun without = run_with({"--tail", "0"}, "no_tail.wav");
    ASSERT_EQ(without.exit_code, 0) << without.output;

    const SoundFile out = ReadSoundFile(dir.Path("tail.wav"));
    const SoundFile no_tail = ReadSoundFile(dir.Path("no_tail.wav"));
    ASSERT_EQ(Frames(no_tail), input_frames);
    const size_t quiet = size_t(std::lround(0.1 * out.sample_rate));
    ASSERT_GT(Frames(out), input_frames + quiet);
    EXPECT_NE(run.output.find(TailSummary(Frames(out), Frames(out) - input_frames)), std::string::npos)
        << run.output;
    for (size_t frame = Frames(out) - quiet; frame < Frames(out); ++frame)
        ASSERT_TRUE(QuietFrame(out, frame)) << "frame " << frame << " of " << Frames(out);
    EXPECT_FALSE(QuietFrame(out, Frames(out) - quiet - 1)) << "the quiet run began earlier: the tail is too long";
    EXPECT_TRUE(SharePrefix(out, no_tail));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SpringHostQuietTail,
                         testing::Values(QuietCase{"BuiltInPluck", 0, 1, spring_host::kTestSignalRate, false},
                                         QuietCase{"Int16Mono8k", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, false},
                                         QuietCase{"FloatStereo48k", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, false},
                                         QuietCase{"Int16MonoToStereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100,
                                                   true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The quiet run counts from before the input ends: dry only, an input that ends in 100 ms
// of silence needs no tail.
TEST(SpringHostQuietTail, NoneAfterAnInputThatEndsQuiet) {
    ScratchDir dir;
    const std::string input = dir.Path("in.wav");
    std::vector<float> samples = TestMusic(1, 8000, 0.5);
    samples.resize(samples.size() + 1600, 0.0f); // 200 ms of silence
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, samples});
    const HostRun run = RunHost({"--wet", "0", input, dir.Path("out.wav")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find(TailSummary(samples.size(), 0)), std::string::npos) << run.output;
}

// --tail gives exactly the length asked for; the tail is the same reverb, however long.
TEST(SpringHostFixedTail, HasTheLengthAsked) {
    ScratchDir dir;
    const std::string input = dir.Path("in.wav");
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 0.5)});
    ASSERT_EQ(RunHost({input, dir.Path("quiet.wav")}).exit_code, 0);
    const SoundFile until_quiet = ReadSoundFile(dir.Path("quiet.wav"));
    for (const auto& [seconds, tail_frames] : {std::pair{"0", 0}, {"0.25", 2000}, {"4", 32000}}) {
        SCOPED_TRACE(testing::Message() << "--tail " << seconds);
        const std::string output = dir.Path(std::string("fixed") + seconds + ".wav");
        const HostRun run = RunHost({"--tail", seconds, input, output});
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const SoundFile out = ReadSoundFile(output);
        EXPECT_EQ(Frames(out), 4000u + tail_frames);
        EXPECT_NE(run.output.find(TailSummary(4000 + tail_frames, tail_frames)), std::string::npos) << run.output;
        EXPECT_TRUE(SharePrefix(out, until_quiet));
    }
}

// An output that never dies away (a NaN stays in the network's loops) stops after 60 s,
// and the user learns where the input went wrong.
TEST(SpringHostQuietTail, StopsAfterAMinute) {
    ScratchDir dir;
    const std::string input = dir.Path("nan.wav");
    std::vector<float> samples = TestMusic(2, 8000, 0.1);
    samples[2 * 100 + 1] = std::numeric_limits<float>::quiet_NaN(); // frame 100, right channel
    samples[2 * 700] = -std::numeric_limits<float>::infinity();
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 8000, samples});
    const HostRun run = RunHost({"--block", "4096", input, dir.Path("out.wav")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find(TailSummary(800 + 60 * 8000, 60 * 8000)), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(input + ": 2 samples are not finite (NaN or infinity), the first at frame 100"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(Frames(ReadSoundFile(dir.Path("out.wav"))), 800u + 60 * 8000);
}

} // namespace
} // namespace spring_host_test
