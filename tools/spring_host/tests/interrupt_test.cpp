// A run stopped by SIGINT, SIGTERM or SIGHUP removes its unfinished output, leaves the
// existing one as it was and dies of the signal, wherever it was waiting; SIGPIPE does
// not stop it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <limits>
#include <vector>

#include "host_process.h"
#include "interrupt.h"
#include "stream_writer.h"
#include "wav_fixture.h"

namespace spring_host_test {
namespace {

struct SignalCase {
    int signal;
    const char* name;
};

const SignalCase kStoppingSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

// A host told to stop ends within a moment, not after the harness's minute.
constexpr std::chrono::seconds kMoment{5};

void ExpectDiedOf(const HostRun& run, const SignalCase& c, const std::string& after) {
    EXPECT_EQ(run.signal, c.signal) << "exit code " << run.exit_code << ":\n" << run.output;
    EXPECT_NE(run.output.find(std::string("interrupted by ") + c.name + after), std::string::npos) << run.output;
}

TEST(SpringHostInterrupted, RemovesTheUnfinishedOutput) {
    ScratchDir dir;
    const std::string input = dir.Path("long.wav");
    const std::string output = dir.Path("out.wav");
    // Two minutes one frame a call: seconds of work, far longer than the test waits.
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 120.0)});
    for (const SignalCase& c : kStoppingSignals) {
        SCOPED_TRACE(c.name);
        WriteText(output, "keep me");
        const size_t names_before = dir.Names().size();
        HostProcess host({"-f", "--block", "1", input, output});
        ASSERT_TRUE(dir.AwaitMoreNames(names_before)) << "no temporary output appeared";
        kill(host.pid(), c.signal);
        ExpectDiedOf(host.Wait(kMoment), c, "; the unfinished output was removed");
        EXPECT_EQ(dir.Names().size(), names_before) << "the temporary output was left behind";
        EXPECT_TRUE(SameBytes(FileBytes(output), "keep me"));
    }
}

// A caller that ignores SIGINT (as a shell does for a background job) gets a run that
// goes on to the end.
TEST(SpringHostInterrupted, AnIgnoredSignalStaysIgnored) {
    ScratchDir dir;
    const std::string input = dir.Path("in.wav");
    const std::string output = dir.Path("out.wav");
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 20.0)});
    const size_t names_before = dir.Names().size();
    HostProcess host({"--block", "1", "--tail", "0", input, output}, [] { signal(SIGINT, SIG_IGN); });
    ASSERT_TRUE(dir.AwaitMoreNames(names_before)) << "no temporary output appeared";
    kill(host.pid(), SIGINT);
    const HostRun run = host.Wait();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(ReadSoundFile(output).samples.size(), 20u * 8000);
}

// A FIFO whose writer has sent part of a file and then stalls: the host waits in a read
// that libsndfile would retry after every signal.
TEST(SpringHostInterrupted, EndsARunBlockedOnAStalledInput) {
    for (const SignalCase& c : {kStoppingSignals[0], kStoppingSignals[1]}) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        WriteSoundFile(dir.Path("long.wav"), {SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, TestMusic(1, 8000, 20.0)});
        const std::string fifo = dir.Path("in.fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        StreamWriter writer(fifo, FileBytes(dir.Path("long.wav")).substr(0, 100000), /*stall=*/true);
        const size_t names_before = dir.Names().size();
        HostProcess host({fifo, dir.Path("out.wav")});
        ASSERT_TRUE(dir.AwaitMoreNames(names_before)) << "no temporary output appeared";
        ASSERT_TRUE(host.AwaitBlocked()) << "the host never waited for more input";
        kill(host.pid(), c.signal);
        ExpectDiedOf(host.Wait(kMoment), c, "; the unfinished output was removed");
        EXPECT_EQ(dir.Names().size(), names_before) << "the temporary output was left behind";
    }
}

// A FIFO that no writer has opened: an open that waited for one would not return.
TEST(SpringHostInterrupted, EndsARunWaitingForAWriter) {
    ScratchDir dir;
    const std::string fifo = dir.Path("in.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    HostProcess host({fifo, dir.Path("out.wav")});
    ASSERT_TRUE(host.AwaitBlocked());
    kill(host.pid(), SIGINT);
    ExpectDiedOf(host.Wait(kMoment), kStoppingSignals[0], "; no output was written");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"in.fifo"});
}

// At the exit the three signals are blocked, so that one arriving then stays pending and
// still ends the host; one the caller ignores (SIGHUP under nohup) must not. In a child
// process, whose signal state the test may spoil.
TEST(SpringHostInterrupted, APendingSignalAtTheExitCountsUnlessIgnored) {
    for (const bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored" : "caught");
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGHUP, ignored ? SIG_IGN : SIG_DFL);
            spring_host::CatchInterrupts();
            sigset_t hup;
            sigemptyset(&hup);
            sigaddset(&hup, SIGHUP);
            sigprocmask(SIG_BLOCK, &hup, nullptr);
            raise(SIGHUP); // as if it came just after FinalInterrupt blocked it
            _exit(spring_host::FinalInterrupt());
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), ignored ? 0 : SIGHUP);
    }
}

struct StreamsCase {
    const char* name;
    std::function<void()> setup; // in the host's process
};

void PrintTo(const StreamsCase& c, std::ostream* os) { *os << c.name; }

class SpringHostStandardStreams : public testing::TestWithParam<StreamsCase> {};

// The output is the same whatever became of the status lines: read by nobody (a reader
// that went away, as `| head -1` leaves it, which would raise SIGPIPE) or with nowhere to
// go (closed descriptors, which the next files opened would take). The input has NaN,
// so that a warning goes to stderr after the output has been opened.
TEST_P(SpringHostStandardStreams, DoNotChangeTheOutput) {
    ScratchDir dir;
    const std::string input = dir.Path("nan.wav");
    std::vector<float> samples = TestMusic(1, 8000, 0.5);
    samples[100] = std::numeric_limits<float>::quiet_NaN();
    WriteSoundFile(input, {SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 8000, samples});
    const HostRun reference = RunHost({"--tail", "0", input, dir.Path("reference.wav")});
    ASSERT_EQ(reference.exit_code, 0) << reference.output;

    const HostRun run = RunHost({"--tail", "0", input, dir.Path("out.wav")}, GetParam().setup);
    EXPECT_EQ(run.exit_code, 0) << "signal " << run.signal;
    EXPECT_TRUE(SameBytes(FileBytes(dir.Path("out.wav")), FileBytes(dir.Path("reference.wav"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpringHostStandardStreams,
    testing::Values(StreamsCase{"ReaderGone",
                                [] {
                                    int ends[2];
                                    if (pipe(ends) != 0) _exit(126);
                                    close(ends[0]);
                                    dup2(ends[1], STDOUT_FILENO);
                                    dup2(ends[1], STDERR_FILENO);
                                    close(ends[1]);
                                }},
                    StreamsCase{"Closed",
                                [] {
                                    close(STDIN_FILENO);
                                    close(STDOUT_FILENO);
                                    close(STDERR_FILENO);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace spring_host_test
