// Runs the spring_host program as a user does and collects what it says.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace spring_host_test {

// Longer than any run of the tests takes; a run still going then is killed.
constexpr std::chrono::seconds kLongestRun{60};

struct HostRun {
    int exit_code;      // -1 when the program did not exit by itself
    int signal;         // the signal it died of, or 0
    std::string output; // stdout and stderr together
};

// Runs in the child just before the host is started, after the harness has reset SIGINT,
// SIGTERM, SIGHUP and SIGPIPE to their default actions and cleared the signal mask, so
// that a test sees the same host whatever the shell that started it ignores. Async-
// signal-safe calls only: the child of a process with threads.
using ChildSetup = std::function<void()>;

HostRun RunHost(const std::vector<std::string>& args, const ChildSetup& setup = {});

// A run that has been started and is waited for later, for tests that act on it meanwhile.
class HostProcess {
public:
    explicit HostProcess(const std::vector<std::string>& args, const ChildSetup& setup = {});
    ~HostProcess(); // a run not waited for is killed
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True once the run has stayed blocked in a call (asleep, not running) for a while.
    bool AwaitBlocked() const;
    HostRun Wait(std::chrono::seconds longest = kLongestRun);

private:
    std::string log_name_;
    pid_t pid_ = -1;
};

} // namespace spring_host_test
