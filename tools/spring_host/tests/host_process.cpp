#include "host_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace spring_host_test {

HostRun RunHost(const std::vector<std::string>& args) {
    char log_name[] = "/tmp/spring_host_log.XXXXXX";
    const int log = mkstemp(log_name);
    if (log < 0) return {-1, "mkstemp failed"};
    std::vector<char*> argv;
    std::string exe = SPRING_HOST_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(log);
    std::ifstream in(log_name);
    std::stringstream text;
    text << in.rdbuf();
    std::remove(log_name);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

} // namespace spring_host_test
