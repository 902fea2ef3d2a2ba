/*
 * Decides which file a run may write and with what permission bits. The name is looked at twice:
 * lstat sees the name itself, link or not, and stat sees what it leads to. A name that lstat
 * cannot find is accepted as a new file; for an existing one the checks go from file type to
 * identity with the input to the overwrite flag, and the first that fails throws with its reason.
 */
#include "output_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace spring_host {

namespace {

std::runtime_error Refusal(const std::string& path, const std::string& why) {
    return std::runtime_error("the output '" + path + "' " + why);
}

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// The umask can be read only by setting it, so it is cleared and put straight back. A mask of 022
// gives 0644.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr)
        throw Refusal(path, std::string("cannot be followed: ") + std::strerror(errno));
    return resolved;
}

} // namespace

OutputFile ResolveOutput(const std::string& path, const std::optional<std::string>& input_path, bool overwrite) {
    struct stat link{};
    if (lstat(path.c_str(), &link) != 0) return {path, NewFileMode()};
    struct stat named{};
    if (stat(path.c_str(), &named) != 0)
        throw Refusal(path, errno == ENOENT ? std::string("is a symbolic link to a file that does not exist")
                                            : std::string("cannot be followed: ") + std::strerror(errno));
    if (!S_ISREG(named.st_mode))
        throw Refusal(path, std::string("is ") + KindOf(named.st_mode) +
                                (S_ISLNK(link.st_mode) ? " (through a symbolic link)" : "") +
                                ", not a regular file; spring_host writes regular files only");
    std::error_code error;
    // Compares the files themselves, so another spelling or a hard link is caught too. It comes
    // before the overwrite check because that flag must not let a run replace its own input. With
    // `error` passed, a failed comparison yields false instead of throwing.
    if (input_path && std::filesystem::equivalent(*input_path, path, error)) throw Refusal(path, "is the input file");
    if (!overwrite) throw Refusal(path, "exists; pass --overwrite (-f) to replace it");
    // Permission bits only: set-user-ID and set-group-ID would pass to a file the runner now owns.
    return {S_ISLNK(link.st_mode) ? RealPath(path) : path, named.st_mode & 0777};
}

} // namespace spring_host
