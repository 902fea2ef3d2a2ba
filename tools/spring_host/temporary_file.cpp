/*
 * Makes the file with mkstemp, which writes the name it chose into path_, and unlinks it in the
 * destructor unless path_ has been emptied.
 */
#include "temporary_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace spring_host {

TemporaryFile::TemporaryFile(const std::string& target) : path_(target + ".XXXXXX") {
    fd_ = mkstemp(path_.data());
    if (fd_ < 0) throw std::runtime_error("cannot create the output '" + target + "': " + std::strerror(errno));
}

TemporaryFile::~TemporaryFile() {
    Close();
    if (!path_.empty()) unlink(path_.c_str());
}

int TemporaryFile::Close() {
    if (fd_ < 0) return 0;
    const int closed = close(fd_);
    // Marks the descriptor closed, so the destructor's Close does nothing.
    fd_ = -1;
    return closed == 0 ? 0 : errno;
}

} // namespace spring_host
