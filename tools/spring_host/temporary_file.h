// A new file beside the output, made by mkstemp (mode 0600, so nobody reads it
// half-written) and written through that descriptor only.
#pragma once

#include <string>

namespace spring_host {

class TemporaryFile {
public:
    // Throws std::runtime_error saying why the file cannot be made beside `target`.
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile(); // closes the descriptor and removes the file, unless it has been kept
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closes the descriptor; returns 0 or errno.
    int Close();
    // The name now belongs to the output (it was renamed there): nothing is removed.
    void Keep() { path_.clear(); }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace spring_host
