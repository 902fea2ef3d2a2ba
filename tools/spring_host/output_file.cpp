#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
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
    if (S_ISLNK(mode)) return "a symbolic link";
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

// The permission bits of what stands at a replaceable output now, or a new file's where
// nothing does; throws when it is no longer a regular file.
mode_t ReplaceableMode(const OutputFile& output) {
    struct stat st{};
    if (lstat(output.path.c_str(), &st) != 0) return NewFileMode();
    if (!S_ISREG(st.st_mode))
        throw Refusal(output.path, std::string("has become ") + KindOf(st.st_mode) +
                                       " during the run, not a regular file; it was left as it is");
    return st.st_mode & 0777;
}

} // namespace

OutputFile ResolveOutput(const std::string& path, const std::optional<std::string>& input_path, bool overwrite) {
    struct stat link{};
    if (lstat(path.c_str(), &link) != 0) return {path, NewFileMode(), overwrite};
    struct stat named{};
    if (stat(path.c_str(), &named) != 0)
        throw Refusal(path, errno == ENOENT ? std::string("is a symbolic link to a file that does not exist")
                                            : std::string("cannot be followed: ") + std::strerror(errno));
    if (!S_ISREG(named.st_mode))
        throw Refusal(path, std::string("is ") + KindOf(named.st_mode) +
                                (S_ISLNK(link.st_mode) ? " (through a symbolic link)" : "") +
                                ", not a regular file; spring_host writes regular files only");
    std::error_code error;
    if (input_path && std::filesystem::equivalent(*input_path, path, error)) throw Refusal(path, "is the input file");
    if (!overwrite) throw Refusal(path, "exists; pass --overwrite (-f) to replace it");
    // Permission bits only: set-user-ID and set-group-ID would pass to a file the runner now owns.
    return {S_ISLNK(link.st_mode) ? RealPath(path) : path, named.st_mode & 0777, overwrite};
}

mode_t ModeForCommit(const OutputFile& output) {
    // Without replace, the rename itself refuses whatever has appeared.
    return output.replace ? ReplaceableMode(output) : output.mode;
}

bool MoveIntoPlace(const std::string& temp_path, const OutputFile& output) {
    const char* from = temp_path.c_str();
    const char* to = output.path.c_str();
    if (output.replace) {
        ReplaceableMode(output); // once more at the last moment: rename replaces whatever it finds
        if (std::rename(from, to) != 0) throw Refusal(output.path, std::string("cannot be replaced: ") + std::strerror(errno));
        return false;
    }
    int moved = renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
    if (moved != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // A file system without the flag: a hard link is made only where no name is.
        moved = link(from, to);
        if (moved == 0) return true;
    }
    if (moved == 0) return false;
    if (errno == EEXIST)
        throw Refusal(output.path, "appeared during the run and was left as it is; pass --overwrite (-f) to replace it");
    throw Refusal(output.path, std::string("cannot be created: ") + std::strerror(errno));
}

} // namespace spring_host
