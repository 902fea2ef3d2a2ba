// Feeds bytes into a FIFO or a pipe from a thread of its own, as a program at the other
// end of a pipeline would: all of them and then the end, or some and then nothing more
// for as long as the writer lives (a stalled writer).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "host_process.h"

namespace spring_host_test {

class StreamWriter {
public:
    // Into the FIFO at `fifo`, opened by the thread: the open waits for a reader.
    StreamWriter(const std::string& fifo, std::string bytes, bool stall = false);
    // Into the write end `fd` of a pipe, which the writer closes.
    StreamWriter(int fd, std::string bytes, bool stall = false);
    ~StreamWriter(); // lets a stalled writer end, and a FIFO's open that still waits
    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

private:
    void Feed(int fd);

    std::string fifo_;
    std::string bytes_;
    bool stall_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    std::thread thread_;
};

// `bytes` for the host's standard input, through a pipe, as `producer | spring_host`.
class StandardInputFeed {
public:
    explicit StandardInputFeed(std::string bytes);
    ~StandardInputFeed();
    StandardInputFeed(const StandardInputFeed&) = delete;
    StandardInputFeed& operator=(const StandardInputFeed&) = delete;

    // Gives the host the read end as its standard input.
    ChildSetup setup() const;

private:
    int read_end_ = -1;
    std::unique_ptr<StreamWriter> writer_;
};

} // namespace spring_host_test
