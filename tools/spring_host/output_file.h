// Which file a run writes. The output is written to a temporary file beside it and renamed
// onto it, which is right for a regular file only: a device, FIFO or socket would be
// replaced by a plain file, and a symbolic link by a copy. What stands at the output is
// checked when the run starts and again when the finished file takes its place.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace spring_host {

struct OutputFile {
    std::string path; // the regular file to create or replace: for a symbolic link, the file it names
    mode_t mode;      // permission bits: the replaced file's, or 0666 less the umask
    bool replace;     // an existing regular file may be replaced (--overwrite)
};

// Throws std::runtime_error, saying why, for an output that exists and is not a regular
// file (even through a link, and whatever `overwrite` says), a link to nothing, the
// input itself, and an existing file without `overwrite`.
OutputFile ResolveOutput(const std::string& path, const std::optional<std::string>& input_path, bool overwrite);

// The permission bits for the finished file, from what stands at `output.path` now: a
// replaceable file's own bits, or a new file's. Throws std::runtime_error when something
// other than a regular file has appeared there since the start.
mode_t ModeForCommit(const OutputFile& output);

// Renames the finished `temp_path` onto `output.path`. Without `output.replace` it never
// replaces a file, not even one that appeared during the run: then it throws
// std::runtime_error and leaves both files as they are. Returns whether `temp_path`
// still names the file too (a hard link took the place of the rename), for the caller
// to remove.
bool MoveIntoPlace(const std::string& temp_path, const OutputFile& output);

} // namespace spring_host
