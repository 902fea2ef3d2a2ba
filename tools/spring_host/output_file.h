// Which file a run writes. The output is written to a temporary file beside it and renamed
// onto it, which is right for a regular file only: a device, FIFO or socket would be
// replaced by a plain file, and a symbolic link by a copy.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace spring_host {

struct OutputFile {
    std::string path; // the regular file to create or replace: for a symbolic link, the file it names
    mode_t mode;      // permission bits: the replaced file's, or 0666 less the umask
};

// Throws std::runtime_error, saying why, for an output that exists and is not a regular
// file (even through a link, and whatever `overwrite` says), a link to nothing, the
// input itself, and an existing file without `overwrite`.
OutputFile ResolveOutput(const std::string& path, const std::optional<std::string>& input_path, bool overwrite);

} // namespace spring_host
