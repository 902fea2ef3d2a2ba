// Runs the spring_host program as a user does and collects what it says.
#pragma once

#include <string>
#include <vector>

namespace spring_host_test {

struct HostRun {
    int exit_code;
    std::string output; // stdout and stderr together
};

HostRun RunHost(const std::vector<std::string>& args);

} // namespace spring_host_test
