#include "input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "interrupt.h"

namespace spring_host {

namespace {

std::runtime_error Unreadable(const std::string& path) {
    return std::runtime_error("cannot read the input '" + path + "': " + std::strerror(errno));
}

// A FIFO opened without O_NONBLOCK reports its end at once; its first bytes come when a
// writer has opened it and written.
void AwaitFirstBytes(int fd, const std::string& path) {
    for (;;) {
        pollfd wanted{fd, POLLIN, 0};
        const int ready = poll(&wanted, 1, -1);
        ThrowIfInterrupted();
        if (ready >= 0) return;
        if (errno != EINTR) throw Unreadable(path);
    }
}

} // namespace

InputFile::InputFile(const std::string& path) {
    // O_NONBLOCK: the open of a FIFO without a writer would wait where no signal ends it.
    while ((fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        ThrowIfInterrupted();
        if (errno != EINTR) throw Unreadable(path);
    }
    try {
        struct stat st{};
        if (fstat(fd_, &st) != 0) throw Unreadable(path);
        if (S_ISDIR(st.st_mode))
            throw std::runtime_error("the input '" + path + "' is a directory, not a WAV file");
        regular_ = S_ISREG(st.st_mode);
        if (!regular_) {
            InterruptReadsOf(fd_);
            ThrowIfInterrupted();
            AwaitFirstBytes(fd_, path);
        }
        // libsndfile reads as if the descriptor blocks: a short read would lose bytes.
        const int flags = fcntl(fd_, F_GETFL);
        if (flags < 0 || fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) throw Unreadable(path);
    } catch (...) {
        if (!regular_) StopInterruptingReads();
        close(fd_);
        throw;
    }
}

InputFile::~InputFile() {
    if (!regular_) StopInterruptingReads();
    close(fd_);
}

} // namespace spring_host
