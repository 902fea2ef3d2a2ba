/*
 * Runs the program in a child process with stdout and stderr sent to one temporary log, then polls
 * for its end and reads the log back. The constructor, Wait and the destructor share pid_: above
 * zero it names a child still to be reaped, so Wait sets it to -1 and the destructor then only
 * deletes the log. A failed mkstemp or fork leaves pid_ at -1, which Wait reports as exit code -1.
 */
#include "host_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace spring_host_test {

HostRun RunHost(const std::vector<std::string>& args) { return HostProcess(args).Wait(); }

HostProcess::HostProcess(const std::vector<std::string>& args) {
    std::string log_name = "/tmp/spring_host_log.XXXXXX";
    const int log = mkstemp(log_name.data());
    if (log < 0) return;
    log_name_ = log_name;
    std::vector<char*> argv;
    std::string exe = SPRING_HOST_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copies(args);
    // These pointers aim into copies, which must not grow or die before execv.
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(log);
}

HostProcess::~HostProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (!log_name_.empty()) std::remove(log_name_.c_str());
}

HostRun HostProcess::Wait() {
    if (pid_ <= 0) return {-1, "could not start " SPRING_HOST_EXE};
    // A run that hangs fails its test rather than stalling the whole suite.
    const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    pid_ = -1;
    std::ifstream in(log_name_);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

} // namespace spring_host_test
