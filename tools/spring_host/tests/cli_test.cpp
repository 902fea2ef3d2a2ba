// spring_host as a user runs it: the built-in render, block-size independence, every
// deliverable, and the refusals.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "host_process.h"
#include "stream_writer.h"
#include "test_signal.h"
#include "wav_fixture.h"

namespace spring_host_test {
namespace {

// The initializers come from the include, so it must expand to comma-separated string literals.
// Each one is handed to --library as it stands.
const char* const kDeliverables[] = {
#include "deliverable_paths.inc"
};

// Average power over the half-open range [begin, end). The range must not be empty, since the sum
// is divided by its length. Indices count samples, which equal frames only because the signal is
// mono. Ratios of two results are power ratios, so a factor of 1e-3 is 30 dB and 1e-6 is 60 dB.
double MeanSquare(const std::vector<float>& mono, size_t begin, size_t end) {
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i) sum += double(mono[i]) * mono[i];
    return sum / double(end - begin);
}

TEST(SpringHostRender, BuiltInPluckLeavesADecayingTail) {
    ScratchDir dir;
    // A single path is taken as the output, which leaves no input and selects the built-in signal.
    const HostRun run = RunHost({dir.Path("pluck.wav")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const size_t burst_end = size_t(spring_host::kPluckSeconds * spring_host::kTestSignalRate);
    // What the host must report about a run with no options. The 22050 frames are kPluckSeconds *
    // kTestSignalRate, 0.5 * 44100, so this text has to change along with either constant.
    for (const char* said : {SPRING_HOST_DEFAULT_LIBRARY, "built-in", "block size:  256 frames", "22050 frames"})
        EXPECT_NE(run.output.find(said), std::string::npos) << said << " missing from:\n" << run.output;

    const SoundFile out = ReadSoundFile(dir.Path("pluck.wav"));
    ASSERT_EQ(out.format, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    ASSERT_EQ(out.channels, 1);
    ASSERT_EQ(out.sample_rate, spring_host::kTestSignalRate);
    // Fatal, because the windows below depend on it: more than 22050 + 44100 samples guarantees at
    // least four windows of 11025, so tail.front() and tail.back() exist.
    ASSERT_GT(out.samples.size(), burst_end + out.sample_rate) << "no tail of a second or more";

    // After the burst the input is silent, so all that sounds is the reverb: present at
    // first, then falling window by window until it has all but died away.
    const size_t window = out.sample_rate / 4;
    std::vector<double> tail;
    // Whole windows only. A shorter piece left at the end is dropped, so each mean covers the same
    // number of samples and can be compared with the one before it.
    for (size_t begin = burst_end; begin + window <= out.samples.size(); begin += window)
        tail.push_back(MeanSquare(out.samples, begin, begin + window));
    const double burst = MeanSquare(out.samples, 0, burst_end);
    EXPECT_GT(tail.front(), burst * 1e-3) << "the tail starts more than 30 dB below the burst";
    // Strictly falling: two equal neighbours fail too, so a tail that settles at a constant level
    // or goes silent for two whole windows is not accepted.
    for (size_t k = 1; k < tail.size(); ++k) EXPECT_LT(tail[k], tail[k - 1]) << "window " << k;
    EXPECT_LT(tail.back(), tail.front() * 1e-6) << "the tail has not fallen by 60 dB";
}

// One input layout for the block-size test. The output is expected to keep the input's sample
// subtype, and its channel count unless mono_to_stereo makes it two.
struct LayoutCase {
    const char* name;
    int format;   // libsndfile's major | subtype of the input
    int channels; // of the input
    bool mono_to_stereo;
};

// GoogleTest finds this overload through the namespace of the parameter type and prints the name
// instead of the raw bytes of the struct, so it must stay in the same namespace as LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class SpringHostBlocks : public testing::TestWithParam<LayoutCase> {};

// Keeping the records between calls makes the block size invisible in the output, and the
// tail ends where the samples say, wherever the blocks end.
TEST_P(SpringHostBlocks, BlockSizeDoesNotChangeOneBit) {
    const LayoutCase& c = GetParam();
    ScratchDir dir;
    const std::string input = dir.Path("in.wav");
    // 1.5 s at 48000 Hz is 72000 frames. Neither 37 nor 4096 divides that: they leave 35 and 2368
    // frames over, so the input ends inside a block in both runs, while block size 1 has no
    // remainder at all.
    WriteSoundFile(input, {c.format, c.channels, 48000, TestMusic(c.channels, 48000, 1.5)});

    std::string reference;
    for (const char* block : {"1", "37", "4096"}) {
        const std::string output = dir.Path(std::string("out") + block + ".wav");
        std::vector<std::string> args{"--block", block, input, output};
        if (c.mono_to_stereo) args.insert(args.begin(), "--mono-to-stereo");
        const HostRun run = RunHost(args);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        // Empty only on the first pass, so block size 1 supplies the reference. Format, channels
        // and length are checked just there, because the later files must match it byte for byte,
        // header included.
        if (reference.empty()) {
            const SoundFile out = ReadSoundFile(output);
            // The mask keeps the subtype and drops the container bits, so 16-bit input must give
            // 16-bit output and float must give float.
            EXPECT_EQ(out.format, SF_FORMAT_WAV | (c.format & SF_FORMAT_SUBMASK));
            EXPECT_EQ(out.channels, c.mono_to_stereo ? 2 : c.channels);
            // Samples are interleaved, so dividing by the channel count gives frames. More than
            // the input's 72000 means a tail was rendered without --tail being passed.
            EXPECT_GT(out.samples.size() / out.channels, size_t(1.5 * 48000)) << "no tail";
            reference = FileBytes(output);
        } else {
            EXPECT_TRUE(SameBytes(FileBytes(output), reference)) << "block " << block << " differs from block 1";
        }
    }
}

// The last argument names each instance after its case. GoogleTest accepts only letters, digits
// and underscores there and needs the names to be unique, which binds the name field of any new
// case.
INSTANTIATE_TEST_SUITE_P(Layouts, SpringHostBlocks,
                         testing::Values(LayoutCase{"FloatMono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false},
                                         LayoutCase{"Int16Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, false},
                                         LayoutCase{"FloatMonoToStereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, true},
                                         LayoutCase{"Int16MonoToStereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, true},
                                         LayoutCase{"FloatStereo", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, false},
                                         LayoutCase{"Int16Stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every build runs the same algorithm; they differ only in rounding and denormal flushing,
// far below what this signal reaches. A fixed tail, so that no rounding can move the end.
TEST(SpringHostRender, EveryDeliverableRendersTheSameReverb) {
    ScratchDir dir;
    const std::string reference_path = dir.Path("reference.wav");
    // No --library here, so the default library is what the listed ones are measured against. The
    // built-in signal is the input on both sides.
    ASSERT_EQ(RunHost({"--tail", "3.5", reference_path}).exit_code, 0);
    const SoundFile reference = ReadSoundFile(reference_path);
    for (const char* library : kDeliverables) {
        const std::string output = dir.Path("build.wav");
        // The output name is reused for each library, so from the second pass on the file already
        // exists and the run would be refused without --overwrite.
        const HostRun run = RunHost({"--overwrite", "--tail", "3.5", "--library", library, output});
        ASSERT_EQ(run.exit_code, 0) << library << ":\n" << run.output;
        const SoundFile out = ReadSoundFile(output);
        // Fatal, because the loop below indexes both vectors by the length of one of them.
        ASSERT_EQ(out.samples.size(), reference.samples.size()) << library;
        float worst = 0.0f;
        for (size_t i = 0; i < out.samples.size(); ++i)
            worst = std::max(worst, std::fabs(out.samples[i] - reference.samples[i]));
        // The largest difference of any single sample, not an average, so one stray sample is
        // enough to fail. For samples with full scale at 1.0 the limit lies 100 dB below it.
        EXPECT_LT(worst, 1e-5f) << library;
    }
}

// Runs the long and the short spelling of the flag against a file that is not a sound file, so a
// successful read as mono WAV shows that the contents were really replaced.
TEST(SpringHostRender, OverwriteReplacesAnExistingOutput) {
    ScratchDir dir;
    const std::string output = dir.Path("out.wav");
    WriteText(output, "old contents");
    for (const char* flag : {"--overwrite", "-f"}) {
        const HostRun run = RunHost({flag, output});
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(ReadSoundFile(output).channels, 1);
        // Puts the text back for the next flag. Otherwise the second pass would start from the
        // first pass's valid WAV and could succeed without having written anything.
        WriteText(output, "old contents");
    }
}

// One command line that must fail. The text in said is searched for anywhere in the output, so it
// can be any distinctive part of the message and need not be the whole line.
struct RefusalCase {
    const char* name;
    std::vector<std::string> args; // "@name" stands for a file in the scratch directory
    const char* said;              // part of the message
    int exit_code;                 // 2 for a command line that cannot run, before any work
};

// The first bytes of a 32-bit x86 ELF shared object, enough for dlopen to read its class.
std::string Elf32Header() {
    // Zero-filled to 64 bytes, the size of a 64-bit ELF header, where a 32-bit one has 52. The
    // fields not set below stay zero.
    std::string header(64, '\0');
    // The literal is split after \x7f because a hex escape takes every hex digit that follows, and
    // the E of ELF is one. Joined up, it would no longer be the byte 0x7f followed by a letter.
    header.replace(0, 7, "\x7f" "ELF\x01\x01\x01"); // 32-bit, little-endian, version 1
    // This and the machine field below are two bytes wide and little-endian, so setting the low
    // byte is enough while the high byte stays zero.
    header[16] = 3;                                  // ET_DYN
    header[18] = 3;                                  // EM_386
    return header;
}

// The inputs the refusals are tried on.
void MakeInputs(const ScratchDir& dir) {
    // Shared by the mono fixtures, which differ only in container or subtype, so a refusal of one
    // of them can be put down to its format and not to its samples.
    const std::vector<float> mono = TestMusic(1, 44100, 0.1);
    WriteSoundFile(dir.Path("mono.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, mono});
    WriteSoundFile(dir.Path("stereo.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, TestMusic(2, 44100, 0.1)});
    WriteSoundFile(dir.Path("three.wav"), {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 3, 44100, TestMusic(3, 44100, 0.1)});
    WriteSoundFile(dir.Path("pcm24.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 44100, mono});
    WriteSoundFile(dir.Path("double.wav"), {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1, 44100, mono});
    WriteSoundFile(dir.Path("sound.aiff"), {SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 44100, mono});
    // Carries the .wav extension on purpose: the refusal has to come from reading the contents,
    // not from the name.
    WriteText(dir.Path("notes.wav"), "these are not samples\n");
    WriteText(dir.Path("existing.wav"), "keep me");
    WriteText(dir.Path("x86.so"), Elf32Header());
    // The explicit length of 8 keeps the zero bytes inside the literal. Built from the pointer
    // alone, the string would end after the third byte.
    WriteText(dir.Path("plugin.dll"), std::string("MZ\x90\0\x03\0\0\0", 8) + std::string(56, '\0'));
    // Used as a directory given for an input, and as a step in the path that reaches mono.wav
    // under another name.
    std::filesystem::create_directory(dir.Path("folder"));
}

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class SpringHostRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(SpringHostRefuses, WithAMessageAndWithoutTouchingFiles) {
    const RefusalCase& c = GetParam();
    ScratchDir dir;
    MakeInputs(dir);
    // Taken after MakeInputs, so the fixtures count as already there and only what the host adds
    // or removes can show up as a difference.
    std::vector<std::string> names_before = dir.Names();
    std::vector<std::string> args;
    // An argument with no characters passes through unchanged: a[0] is then the terminating null,
    // which is not '@'. Options and plain values pass the same way.
    for (const std::string& a : c.args) args.push_back(a[0] == '@' ? dir.Path(a.substr(1)) : a);

    const HostRun run = RunHost(args);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << "expected '" << c.said << "' in:\n" << run.output;
    std::vector<std::string> names_after = dir.Names();
    // Both lists are sorted because a directory listing has no fixed order. The comparison then
    // also catches a temporary file left beside the output.
    std::sort(names_before.begin(), names_before.end());
    std::sort(names_after.begin(), names_after.end());
    EXPECT_EQ(names_after, names_before) << "a file was created or removed";
    // Equal name lists cannot show that a file was rewritten in place, so the contents are
    // compared as well.
    EXPECT_TRUE(SameBytes(FileBytes(dir.Path("existing.wav")), "keep me"));
}

// Command-line errors expect exit code 2, while faults found in files or libraries expect 1. The
// two cases whose output is the input pass an overwrite flag, so the file's mere existence is no
// reason to refuse. 2147483648 is one more than a signed 32-bit integer holds, and 1e400 is beyond
// the range of a double: both must be reported as out of range, not wrapped or taken as infinity.
// A new case needs a unique name, and an '@' before each path in the scratch directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpringHostRefuses,
    testing::Values(
        RefusalCase{"MissingInput", {"@absent.wav", "@out.wav"}, "cannot read the input", 1},
        RefusalCase{"DirectoryInput", {"@folder", "@out.wav"}, "is a directory", 1},
        RefusalCase{"TextInput", {"@notes.wav", "@out.wav"}, "is not a WAV file", 1},
        RefusalCase{"AiffInput", {"@sound.aiff", "@out.wav"}, "AIFF", 1},
        RefusalCase{"Pcm24Input", {"@pcm24.wav", "@out.wav"}, "24 bit PCM", 1},
        RefusalCase{"DoubleInput", {"@double.wav", "@out.wav"}, "64 bit float", 1},
        RefusalCase{"ThreeChannels", {"@three.wav", "@out.wav"}, "has 3 channels", 1},
        RefusalCase{"StereoToStereo", {"--mono-to-stereo", "@stereo.wav", "@out.wav"}, "needs a mono input", 1},
        RefusalCase{"MissingLibrary", {"--library", "@absent.so", "@out.wav"}, "cannot load the deliverable", 1},
        RefusalCase{"LibraryWithoutEntry", {"--library", SPRING_HOST_NO_ENTRY_LIBRARY, "@out.wav"},
                    "does not export GuitarSpringProc", 1},
        RefusalCase{"Library32Bit", {"--library", "@x86.so", "@out.wav"},
                    "ELFCLASS32; it is a 32-bit or non-x86-64 build, and this host loads x86-64 Linux deliverables", 1},
        RefusalCase{"LibraryForWindows", {"--library", "@plugin.dll", "@out.wav"},
                    "it is a Windows build, and this host loads x86-64 Linux deliverables", 1},
        RefusalCase{"OutputIsInput", {"--overwrite", "@mono.wav", "@mono.wav"}, "is the input file", 1},
        RefusalCase{"OutputIsInputByAnotherName", {"-f", "@mono.wav", "@folder/../mono.wav"}, "is the input file", 1},
        RefusalCase{"OutputExists", {"@mono.wav", "@existing.wav"}, "pass --overwrite (-f)", 1},
        RefusalCase{"OutputExistsForBuiltIn", {"@existing.wav"}, "pass --overwrite (-f)", 1},
        RefusalCase{"OutputInMissingFolder", {"@mono.wav", "@nowhere/out.wav"}, "cannot create the output", 1},
        RefusalCase{"NoOutput", {}, "no output file given", 2},
        RefusalCase{"StandardOutput", {"@mono.wav", "-"}, "writes files only, not to standard output", 2},
        RefusalCase{"BlockZero", {"--block", "0", "@out.wav"}, "--block must lie within", 2},
        RefusalCase{"BlockNotANumber", {"-b", "lots", "@out.wav"}, "takes a number", 2},
        RefusalCase{"BlockBeyond32Bits", {"-b", "2147483648", "@out.wav"}, "--block must lie within 1..1048576", 2},
        RefusalCase{"TailNegative", {"--tail", "-1", "@out.wav"}, "--tail must lie within 0..3600 seconds", 2},
        RefusalCase{"TailNotANumber", {"--tail", "nan", "@out.wav"}, "--tail must lie within 0..3600 seconds", 2},
        RefusalCase{"TailBeyondDouble", {"--tail", "1e400", "@out.wav"}, "--tail must lie within 0..3600 seconds", 2},
        RefusalCase{"RateFactorThree", {"--rate-factor", "3", "@out.wav"}, "rate factor must be one of", 2},
        RefusalCase{"DecayAboveOne", {"--decay", "1.5", "@out.wav"}, "decay must lie within", 2},
        RefusalCase{"UnknownOption", {"--reverb", "@out.wav"}, "unknown option --reverb", 2},
        RefusalCase{"ValueForAFlag", {"--overwrite=1", "@out.wav"}, "'--overwrite=1': --overwrite takes no value", 2},
        RefusalCase{"StandardInput", {"-", "@out.wav"}, "reads files only, not standard input", 2},
        RefusalCase{"EmptyInputName", {"", "@out.wav"}, "the input file name is empty", 2},
        RefusalCase{"EmptyOutputName", {"@mono.wav", ""}, "the output file name is empty", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The factor is kept as text because it is both passed to -r and spliced into the expected
// message.
struct RateCase {
    int sample_rate;
    const char* chosen; // the rate factor the host picks when none is given
};

// Without -r the network runs near 11 kHz whatever the file's rate, and the render is the
// one that -r with the chosen value gives.
TEST(SpringHostRender, ChoosesTheRateFactorFromTheSampleRate) {
    // The factors give 8000 / 1 = 8000 Hz, 44100 / 4 = 11025 Hz and 96000 / 8 = 12000 Hz.
    for (const RateCase& c : {RateCase{8000, "1"}, RateCase{44100, "4"}, RateCase{96000, "8"}}) {
        SCOPED_TRACE(testing::Message() << c.sample_rate << " Hz");
        // A fresh directory per rate, so the same file names can be used again without
        // --overwrite.
        ScratchDir dir;
        const std::string input = dir.Path("in.wav");
        WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, c.sample_rate, TestMusic(1, c.sample_rate, 0.2)});
        const HostRun chosen = RunHost({"--tail", "0", input, dir.Path("chosen.wav")});
        ASSERT_EQ(chosen.exit_code, 0) << chosen.output;
        const std::string said = std::string("rate factor ") + c.chosen + " (chosen for " +
                                 std::to_string(c.sample_rate) + " Hz)";
        EXPECT_NE(chosen.output.find(said), std::string::npos) << said << " missing from:\n" << chosen.output;

        const HostRun given = RunHost({"--tail", "0", "-r", c.chosen, input, dir.Path("given.wav")});
        ASSERT_EQ(given.exit_code, 0) << given.output;
        // With -r the report must not claim a choice was made. The search covers everything the
        // host prints, which is why this run's output file is not named with that word.
        EXPECT_EQ(given.output.find("chosen"), std::string::npos) << given.output;
        EXPECT_TRUE(SameBytes(FileBytes(dir.Path("chosen.wav")), FileBytes(dir.Path("given.wav"))));
    }
}

// Describes where a one-second file is cut. frame_bytes must equal channels times the sample size,
// 1 * 2 for 16-bit mono and 2 * 4 for float stereo, or the cut lands in the wrong place.
struct TruncationCase {
    const char* name;
    int format;
    int channels;
    size_t frame_bytes;
    size_t frames_present;
    size_t partial_frame_bytes; // kept of the frame after them
};

void PrintTo(const TruncationCase& c, std::ostream* os) { *os << c.name; }

class SpringHostTruncatedInput : public testing::TestWithParam<TruncationCase> {};

// A file cut short is rendered as far as it goes, and the user is told how far that is.
TEST_P(SpringHostTruncatedInput, IsRenderedAsFarAsItGoesWithAWarning) {
    const TruncationCase& c = GetParam();
    ScratchDir dir;
    const std::string whole = dir.Path("whole.wav");
    const std::string cut = dir.Path("cut.wav");
    WriteSoundFile(whole, {c.format, c.channels, 44100, TestMusic(c.channels, 44100, 1.0)});
    const std::string bytes = FileBytes(whole);
    // Whatever precedes the samples counts as header, whose size is found by subtraction. This
    // needs the samples to be the last thing in the file.
    const size_t header_bytes = bytes.size() - 44100 * c.frame_bytes;
    // The header is copied unchanged and so still declares 44100 frames. In the stereo case 1000 *
    // 8 + 5 = 8005 bytes of samples remain: a thousand whole frames, then one float and a single
    // byte of the next, which must not be rendered.
    WriteText(cut, bytes.substr(0, header_bytes + c.frames_present * c.frame_bytes + c.partial_frame_bytes));

    // The control run: the uncut file must give no warning, and its render is what the cut one is
    // compared with.
    const HostRun intact = RunHost({"--tail", "0", whole, dir.Path("whole_out.wav")});
    ASSERT_EQ(intact.exit_code, 0) << intact.output;
    EXPECT_EQ(intact.output.find("header declares"), std::string::npos) << intact.output;

    const HostRun run = RunHost({"--tail", "0", cut, dir.Path("cut_out.wav")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string present = std::to_string(c.frames_present);
    const std::string said =
        cut + ": header declares 44100 frames, file holds " + present + "; rendering the " + present + " present";
    EXPECT_NE(run.output.find(said), std::string::npos) << said << " missing from:\n" << run.output;

    // What is rendered is the start of the whole file's render.
    const SoundFile from_cut = ReadSoundFile(dir.Path("cut_out.wav"));
    const SoundFile from_whole = ReadSoundFile(dir.Path("whole_out.wav"));
    // With --tail 0 the output is as long as the input, so the count is exact: 1000 stereo frames
    // give 2000 samples. A partial frame that was padded and rendered would show here.
    ASSERT_EQ(from_cut.samples.size(), c.frames_present * c.channels);
    EXPECT_TRUE(std::equal(from_cut.samples.begin(), from_cut.samples.end(), from_whole.samples.begin()));

    // A stream has only its header to go by: the shortfall shows when it ends.
    const StandardInputFeed feed(FileBytes(cut));
    // The pipe is reached by the path /dev/stdin, as \"-\" is refused for an input.
    const HostRun piped = RunHost({"--tail", "0", "/dev/stdin", dir.Path("piped_out.wav")}, feed.setup());
    ASSERT_EQ(piped.exit_code, 0) << piped.output;
    const std::string said_piped = "/dev/stdin: header declares 44100 frames, file holds " + present +
                                   "; rendering the " + present + " present";
    EXPECT_NE(piped.output.find(said_piped), std::string::npos) << said_piped << " missing from:\n" << piped.output;
    // Learning of the shortfall only at the end must not alter the result: the samples have to
    // equal those rendered from the file.
    EXPECT_EQ(ReadSoundFile(dir.Path("piped_out.wav")).samples, from_cut.samples);
}

// One cut falls on a frame boundary and the other inside a frame, so both the plain count and the
// rounding down to whole frames are covered.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpringHostTruncatedInput,
    testing::Values(TruncationCase{"Int16Mono", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 2, 14978, 0},
                    TruncationCase{"FloatStereoMidFrame", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 8, 1000, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// A streaming writer's data size of 0xFFFFFFFF declares no length, so nothing is cut
// short, from a file or from a pipe, and the output is the same plain WAV either way.
TEST(SpringHostTruncatedInput, StreamedHeaderIsNoTruncation) {
    ScratchDir dir;
    const std::string input = dir.Path("streamed.wav");
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 0.5)});
    std::string bytes = FileBytes(input);
    // The chunk's size field is the four bytes right after its \"data\" identifier, so only the
    // declared length changes and the samples stay as they were.
    bytes.replace(bytes.find("data") + 4, 4, "\xff\xff\xff\xff");
    WriteText(input, bytes);
    const HostRun run = RunHost({"--tail", "0", input, dir.Path("out.wav")});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(run.output.find("header declares"), std::string::npos) << run.output;
    // 0.5 s at 8000 Hz with no tail: all 4000 frames are rendered although the header gives no
    // usable length.
    EXPECT_NE(run.output.find("wrote 4000 frames"), std::string::npos) << run.output;

    const StandardInputFeed feed(bytes);
    const HostRun piped = RunHost({"--tail", "0", "/dev/stdin", dir.Path("piped.wav")}, feed.setup());
    ASSERT_EQ(piped.exit_code, 0) << piped.output;
    EXPECT_EQ(piped.output.find("header declares"), std::string::npos) << piped.output;
    EXPECT_TRUE(SameBytes(FileBytes(dir.Path("piped.wav")), FileBytes(dir.Path("out.wav"))));
}

// The header check must not read from a pipe as well: the bytes it took would be lost.
TEST(SpringHostTruncatedInput, APipedInputIsReadOnce) {
    ScratchDir dir;
    const std::string file = dir.Path("in.wav");
    const std::string fifo = dir.Path("in.fifo");
    WriteSoundFile(file, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, TestMusic(1, 44100, 0.5)});
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The writer is local to the lambda, so it exists for as long as the host runs and is
    // destroyed before the results are checked.
    const HostRun piped = [&] {
        const StreamWriter writer(fifo, FileBytes(file));
        return RunHost({"--tail", "0", fifo, dir.Path("piped.wav")});
    }();
    ASSERT_EQ(piped.exit_code, 0) << piped.output;
    ASSERT_EQ(RunHost({"--tail", "0", file, dir.Path("direct.wav")}).exit_code, 0);
    // The direct run reads the same bytes from a regular file, so any that went missing from the
    // pipe would show as a difference in samples or length.
    EXPECT_EQ(ReadSoundFile(dir.Path("piped.wav")).samples, ReadSoundFile(dir.Path("direct.wav")).samples);
}

// A plain TEST can share its name with the parameterized fixture because the instantiated suite is
// called Cases/SpringHostRefuses. It stands apart from the table since it must change a file's
// permissions first.
TEST(SpringHostRefuses, AnUnreadableInput) {
    // Permission bits do not stop root from reading, so the refusal could not occur.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ScratchDir dir;
    MakeInputs(dir);
    std::filesystem::permissions(dir.Path("mono.wav"), std::filesystem::perms::none);
    const HostRun run = RunHost({dir.Path("mono.wav"), dir.Path("out.wav")});
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.output.find("Permission denied"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir.Path("out.wav")));
}

} // namespace
} // namespace spring_host_test
