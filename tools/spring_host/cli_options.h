// The command line of spring_host.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "default_design.h"

namespace spring_host {

struct HostOptions {
    std::string library_path;
    std::optional<std::string> input_path; // none: the built-in plucked burst
    std::string output_path;
    int32_t block_frames = 256;
    bool mono_to_stereo = false;
    bool overwrite = false;
    bool help = false;
    SpringVoicing voicing;
    bool rate_factor_given = false;  // otherwise chosen from the input's sample rate
    std::optional<double> tail_seconds; // none: until the output has died away
};

// A command line that cannot be run as written; the message says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr int32_t kMaxBlockFrames = 1 << 20;
constexpr double kMaxTailSeconds = 3600.0;

// Throws UsageError. With --help the other arguments are not required.
HostOptions ParseCommandLine(int argc, char* argv[], const std::string& default_library);

std::string UsageLine(const std::string& program);
std::string HelpText(const std::string& program, const std::string& default_library);

} // namespace spring_host
