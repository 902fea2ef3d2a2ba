// Runs the spring_host program as a user does and collects what it says.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace spring_host_test {

// Longer than any run of the tests takes; a run still going then is killed.
constexpr std::chrono::seconds kLongestRun{60};

struct HostRun {
    int exit_code; // -1 when the program did not exit by itself, or was killed after kLongestRun
    std::string output; // stdout and stderr together
};

HostRun RunHost(const std::vector<std::string>& args);

// A run that has been started and is waited for later, for tests that act on it meanwhile.
class HostProcess {
public:
    explicit HostProcess(const std::vector<std::string>& args);
    ~HostProcess(); // a run not waited for is killed
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    HostRun Wait();

private:
    std::string log_name_;
    pid_t pid_ = -1;
};

} // namespace spring_host_test
