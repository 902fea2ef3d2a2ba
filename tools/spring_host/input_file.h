// The input, opened once by name and read through that descriptor only. Whatever the
// name stands for (a file, a FIFO, a terminal), no step waits beyond the reach of the
// signals that stop a run: the open does not wait for a FIFO's writer, the wait for the
// first bytes is a poll, and a stream stays registered so that a signal ends any read.
#pragma once

#include <string>

namespace spring_host {

class InputFile {
public:
    // Throws std::runtime_error saying why the input cannot be read (missing, unreadable,
    // a directory), and Interrupted when a signal arrives first.
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    int fd() const { return fd_; }
    // A regular file can be read at any offset and holds all it will ever hold.
    bool regular() const { return regular_; }

private:
    int fd_ = -1;
    bool regular_ = false;
};

} // namespace spring_host
