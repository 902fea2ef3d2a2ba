// Where the rendered file goes: only ever a regular file, through a symbolic link to it,
// and with the permission bits the replaced file had.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "host_process.h"
#include "wav_fixture.h"

namespace spring_host_test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> SortedNames(const ScratchDir& dir) {
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    return names;
}

mode_t LinkMode(const std::string& path) {
    struct stat st{};
    lstat(path.c_str(), &st);
    return st.st_mode;
}

// Leaves a socket file at `path` (the socket itself is closed; the file stays).
void MakeSocket(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    close(fd);
}

struct NonRegularCase {
    const char* name;
    bool needs_root;
    std::function<void(const ScratchDir&)> make; // makes "out.wav"
    const char* said;
};

void PrintTo(const NonRegularCase& c, std::ostream* os) { *os << c.name; }

class SpringHostNonRegularOutput : public testing::TestWithParam<NonRegularCase> {};

// Renaming a file onto a device, FIFO or socket would replace it, so these are refused
// even with --overwrite, and left as they were.
TEST_P(SpringHostNonRegularOutput, IsRefusedWithOrWithoutOverwrite) {
    const NonRegularCase& c = GetParam();
    if (c.needs_root && geteuid() != 0) GTEST_SKIP() << "mknod of a character device needs root";
    ScratchDir dir;
    c.make(dir);
    const std::string output = dir.Path("out.wav");
    const mode_t type_before = LinkMode(output) & S_IFMT;
    const std::vector<std::string> names_before = SortedNames(dir);
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"-f"}, {"--overwrite"}}) {
        args.push_back(output);
        const HostRun run = RunHost(args);
        EXPECT_NE(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << "expected '" << c.said << "' in:\n" << run.output;
        EXPECT_EQ(LinkMode(output) & S_IFMT, type_before) << "the output was replaced";
        EXPECT_EQ(SortedNames(dir), names_before) << "a file was created or removed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SpringHostNonRegularOutput,
    testing::Values(
        // stands for the null device: the same major and minor numbers
        NonRegularCase{"CharacterDevice", true,
                    [](const ScratchDir& d) { mknod(d.Path("out.wav").c_str(), S_IFCHR | 0666, makedev(1, 3)); },
                    "is a character device, not a regular file"},
        NonRegularCase{"Fifo", false, [](const ScratchDir& d) { mkfifo(d.Path("out.wav").c_str(), 0644); },
                    "is a FIFO, not a regular file"},
        NonRegularCase{"Socket", false, [](const ScratchDir& d) { MakeSocket(d.Path("out.wav")); },
                    "is a socket, not a regular file"},
        NonRegularCase{"Directory", false, [](const ScratchDir& d) { fs::create_directory(d.Path("out.wav")); },
                    "is a directory, not a regular file"},
        NonRegularCase{"LinkToFifo", false,
                    [](const ScratchDir& d) {
                        mkfifo(d.Path("pipe").c_str(), 0644);
                        fs::create_symlink("pipe", d.Path("out.wav"));
                    },
                    "is a FIFO (through a symbolic link), not a regular file"},
        NonRegularCase{"LinkToNothing", false,
                    [](const ScratchDir& d) { fs::create_symlink("missing.wav", d.Path("out.wav")); },
                    "is a symbolic link to a file that does not exist"}),
    [](const auto& info) { return std::string(info.param.name); });

// The link stays a link and the file it names, in another directory, gets the render; the
// temporary file is made beside that file, so nothing is left in either directory.
TEST(SpringHostLinkedOutput, IsWrittenThroughTheLink) {
    ScratchDir dir;
    fs::create_directory(dir.Path("takes"));
    const std::string target = dir.Path("takes/real.wav");
    const std::string link = dir.Path("out.wav");
    WriteText(target, "old take");
    fs::create_symlink("takes/real.wav", link);

    const HostRun refused = RunHost({"--tail", "0", link});
    EXPECT_NE(refused.exit_code, 0);
    EXPECT_NE(refused.output.find("pass --overwrite (-f)"), std::string::npos) << refused.output;
    EXPECT_TRUE(SameBytes(FileBytes(target), "old take"));

    const HostRun run = RunHost({"-f", "--tail", "0", link});
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "takes/real.wav");
    EXPECT_EQ(ReadSoundFile(target).samples.size(), 22050u);
    EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"out.wav", "takes"}));
    EXPECT_EQ(fs::directory_iterator(dir.Path("takes"))->path().filename(), "real.wav");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("takes")), fs::directory_iterator()), 1);
}

struct RaceCase {
    const char* name;
    std::vector<std::string> flags;
    std::function<void(const std::string&)> appear; // makes the output during the run
    const char* said;
    std::function<void(const std::string&)> expect_left; // of the output after the run
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class SpringHostOutputRace : public testing::TestWithParam<RaceCase> {};

// What was not at the output when the run began is checked again when the finished file
// takes its place: without --overwrite no file that appeared is replaced, and with it
// nothing but a regular file is.
TEST_P(SpringHostOutputRace, WhatAppearsDuringTheRunIsLeftAsItIs) {
    const RaceCase& c = GetParam();
    ScratchDir dir;
    const std::string input = dir.Path("in.wav");
    const std::string output = dir.Path("out.wav");
    // 20 s one frame a call: a fraction of a second, time enough to act during the run.
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 20.0)});
    std::vector<std::string> args = c.flags;
    args.insert(args.end(), {"--block", "1", "--tail", "0", input, output});
    HostProcess host(args);
    ASSERT_TRUE(dir.AwaitMoreNames(1)) << "no temporary output appeared";
    c.appear(output);
    const HostRun run = host.Wait();
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << "expected '" << c.said << "' in:\n" << run.output;
    EXPECT_EQ(SortedNames(dir), (std::vector<std::string>{"in.wav", "out.wav"})) << "the temporary output was left";
    c.expect_left(output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpringHostOutputRace,
    testing::Values(
        RaceCase{"FileWithoutOverwrite", {}, [](const std::string& out) { WriteText(out, "precious"); },
                 "appeared during the run and was left as it is", [](const std::string& out) { EXPECT_TRUE(SameBytes(FileBytes(out), "precious")); }},
        RaceCase{"FifoWithOverwrite", {"-f"}, [](const std::string& out) { mkfifo(out.c_str(), 0644); },
                 "has become a FIFO during the run, not a regular file",
                 [](const std::string& out) { EXPECT_TRUE(S_ISFIFO(LinkMode(out))); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModeCase {
    const char* name;
    std::optional<mode_t> existing; // the replaced file's mode; none: a new file
    mode_t umask_bits;
    mode_t expected;
};

// A replaced file keeps its permission bits; a new one gets 0666 less the umask, not the
// 0600 of a temporary file.
TEST(SpringHostOutputMode, ReplacedKeepsItsBitsNewFollowsTheUmask) {
    const ModeCase cases[] = {
        {"replaced 0600", 0600, 022, 0600},
        {"replaced 0754", 0754, 022, 0754},
        {"replaced 4755: not set-user-ID", 04755, 022, 0755},
        {"new under umask 027", std::nullopt, 027, 0640},
        {"new under umask 0", std::nullopt, 0, 0666},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string output = dir.Path("out.wav");
        if (c.existing) {
            WriteText(output, "old");
            chmod(output.c_str(), *c.existing);
        }
        const mode_t saved = umask(c.umask_bits); // the host inherits it
        const HostRun run = RunHost({"-f", "--tail", "0", output});
        umask(saved);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(LinkMode(output) & 07777, c.expected);
    }
}

} // namespace
} // namespace spring_host_test
