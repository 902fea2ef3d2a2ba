// A run stopped by SIGINT or SIGTERM removes its unfinished output, leaves the existing
// one as it was and exits with 128 + the signal's number.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>

#include <chrono>
#include <thread>

#include "host_process.h"
#include "wav_fixture.h"

namespace spring_host_test {
namespace {

// True once a name other than `known` has appeared in `dir`: the temporary output.
bool AwaitNewName(const ScratchDir& dir, const std::vector<std::string>& known) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (dir.Names().size() > known.size()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(SpringHostInterrupted, RemovesTheUnfinishedOutput) {
    ScratchDir dir;
    const std::string input = dir.Path("long.wav");
    const std::string output = dir.Path("out.wav");
    // Two minutes one frame a call: seconds of work, far longer than the test waits.
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 120.0)});
    for (const auto& [signal, name, exit_code] : {std::tuple{SIGINT, "SIGINT", 130}, {SIGTERM, "SIGTERM", 143}}) {
        SCOPED_TRACE(name);
        WriteText(output, "keep me");
        const std::vector<std::string> names_before = dir.Names();
        HostProcess host({"-f", "--block", "1", input, output});
        ASSERT_TRUE(AwaitNewName(dir, names_before)) << "no temporary output appeared";
        kill(host.pid(), signal);
        const HostRun run = host.Wait();
        EXPECT_EQ(run.exit_code, exit_code) << run.output;
        EXPECT_NE(run.output.find(std::string("interrupted by ") + name + "; the unfinished output was removed"),
                  std::string::npos)
            << run.output;
        EXPECT_EQ(dir.Names().size(), names_before.size()) << "the temporary output was left behind";
        EXPECT_EQ(FileBytes(output), "keep me");
    }
}

// A caller that ignores SIGINT (as a shell does for a background job) gets a run that
// goes on to the end.
TEST(SpringHostInterrupted, AnIgnoredSignalStaysIgnored) {
    ScratchDir dir;
    const std::string input = dir.Path("in.wav");
    const std::string output = dir.Path("out.wav");
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 20.0)});
    const std::vector<std::string> names_before = dir.Names();
    struct sigaction ignore{}, saved{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &saved); // the host inherits it across fork and exec
    HostProcess host({"--block", "1", "--tail", "0", input, output});
    sigaction(SIGINT, &saved, nullptr);
    ASSERT_TRUE(AwaitNewName(dir, names_before)) << "no temporary output appeared";
    kill(host.pid(), SIGINT);
    const HostRun run = host.Wait();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadSoundFile(output).samples.size(), 20u * 8000);
}

} // namespace
} // namespace spring_host_test
