#include "stream_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace spring_host_test {

namespace {

// A reader that stops reading ends a write with EPIPE rather than killing the tests.
void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

} // namespace

StreamWriter::StreamWriter(const std::string& fifo, std::string bytes, bool stall)
    : fifo_(fifo), bytes_(std::move(bytes)), stall_(stall) {
    IgnoreBrokenPipes();
    thread_ = std::thread([this] {
        const int fd = open(fifo_.c_str(), O_WRONLY);
        if (fd >= 0) Feed(fd);
    });
}

StreamWriter::StreamWriter(int fd, std::string bytes, bool stall) : bytes_(std::move(bytes)), stall_(stall) {
    IgnoreBrokenPipes();
    thread_ = std::thread([this, fd] { Feed(fd); });
}

StreamWriter::~StreamWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        release_ = true;
    }
    released_.notify_all();
    // Should no reader have opened the FIFO, this one lets the writer's open return; it
    // is gone before the first write, which then fails rather than waits.
    const int unblock = fifo_.empty() ? -1 : open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    if (unblock >= 0) close(unblock);
    thread_.join();
}

void StreamWriter::Feed(int fd) {
    for (size_t done = 0; done < bytes_.size();) {
        const ssize_t n = write(fd, bytes_.data() + done, bytes_.size() - done);
        if (n <= 0) break;
        done += size_t(n);
    }
    if (stall_) {
        std::unique_lock<std::mutex> lock(mutex_);
        released_.wait(lock, [this] { return release_; });
    }
    close(fd);
}

StandardInputFeed::StandardInputFeed(std::string bytes) {
    int ends[2];
    // Close-on-exec, so that the host holds no write end that would keep its input open.
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    read_end_ = ends[0];
    writer_ = std::make_unique<StreamWriter>(ends[1], std::move(bytes));
}

StandardInputFeed::~StandardInputFeed() {
    if (read_end_ >= 0) close(read_end_); // a writer still writing then fails and ends
    writer_.reset();
}

ChildSetup StandardInputFeed::setup() const {
    return [fd = read_end_] { dup2(fd, STDIN_FILENO); };
}

} // namespace spring_host_test
