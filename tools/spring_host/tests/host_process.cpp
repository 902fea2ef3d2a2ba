/*
 * Starts the host in a child process with its stdout and stderr going to a temporary log, then
 * polls until it ends and returns the exit code or signal with the log's text. A positive pid_
 * means a child still to be reaped: Wait sets it to -1 once that is settled, and the destructor
 * kills and reaps whatever is left.
 */
#include "host_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace spring_host_test {

namespace {

// waitpid, retried when a signal interrupts it; -1 for any other error.
pid_t Reap(pid_t pid, int& status, int options) {
    for (;;) {
        const pid_t reaped = waitpid(pid, &status, options);
        if (reaped >= 0 || errno != EINTR) return reaped;
    }
}

// The state letter of /proc/<pid>/stat: R running, S asleep in a call, Z ended, ...
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name_end = line.rfind(')'); // the name may hold spaces
    // In "42 (a b) S 1" the last ')' is at index 7, so the state is at 9.
    return name_end != std::string::npos && name_end + 2 < line.size() ? line[name_end + 2] : '?';
}

} // namespace

HostRun RunHost(const std::vector<std::string>& args, const ChildSetup& setup) {
    // The temporary lives until the return value is built, so the log is deleted only after Wait
    // has read it.
    return HostProcess(args, setup).Wait();
}

HostProcess::HostProcess(const std::vector<std::string>& args, const ChildSetup& setup) {
    std::string log_name = "/tmp/spring_host_log.XXXXXX";
    const int log = mkstemp(log_name.data());
    if (log < 0) return;
    log_name_ = log_name;
    std::vector<char*> argv;
    std::string exe = SPRING_HOST_EXE;
    argv.push_back(exe.data());
    // argv points into exe and these copies, all allocated before the fork because the child may
    // not allocate safely.
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        // Both streams share one file offset, so their output is appended in the order written.
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (setup) setup();
        execv(argv[0], argv.data());
        // Reached only if execv fails; Wait then reports exit code 127.
        _exit(127);
    }
    close(log);
}

HostProcess::~HostProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        int status = 0;
        Reap(pid_, status, 0);
    }
    if (!log_name_.empty()) std::remove(log_name_.c_str());
}

bool HostProcess::AwaitBlocked() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int asleep = 0; std::chrono::steady_clock::now() < deadline;) {
        // One sample in any other state restarts the count, so short sleeps between work do not
        // add up.
        asleep = ProcessState(pid_) == 'S' ? asleep + 1 : 0;
        if (asleep == 50) return true; // 100 ms on end
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

HostRun HostProcess::Wait(std::chrono::seconds longest) {
    if (pid_ <= 0) return {-1, 0, "could not start " SPRING_HOST_EXE};
    // A run that hangs fails its test rather than stalling the whole suite.
    const auto deadline = std::chrono::steady_clock::now() + longest;
    int status = 0;
    std::string note;
    // With WNOHANG, Reap gives 0 while the child runs.
    for (pid_t reaped; (reaped = Reap(pid_, status, WNOHANG)) != pid_;) {
        if (reaped < 0) {
            ADD_FAILURE() << "waitpid: " << std::strerror(errno);
            pid_ = -1; // no longer ours to kill
            return {-1, 0, "lost the host's process"};
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            Reap(pid_, status, 0);
            note = "\n[still running after " + std::to_string(longest.count()) + " s: killed]";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    std::ifstream in(log_name_);
    std::stringstream text;
    text << in.rdbuf();
    // An exit with 3 gives {3, 0}; a death by SIGTERM gives {-1, 15}.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, WIFSIGNALED(status) ? WTERMSIG(status) : 0,
            text.str() + note};
}

} // namespace spring_host_test
