/*
 * Turns the command line into a HostOptions record, or throws UsageError with a message that names
 * the argument at fault. getopt_long splits the arguments, ParseNumber converts the numeric ones,
 * and range checks run only after the whole line has been read. The parser works through getopt's
 * process-wide variables optind, opterr, optopt and optarg, which the message helpers read as the
 * last getopt_long call left them, so two parses must not run at the same time. The usage and help
 * texts are built here too.
 */
#include "cli_options.h"

#include <getopt.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <type_traits>

namespace spring_host {

namespace {

// The last column is the value getopt_long returns, since each flag pointer is null; it is both
// the case label in ParseCommandLine and the key Unaccepted searches by. The row with a null name
// ends both searches, so it must stay last.
const option kLongOptions[] = {
    {"library", required_argument, nullptr, 'l'},  {"block", required_argument, nullptr, 'b'},
    {"mono-to-stereo", no_argument, nullptr, 's'}, {"wet", required_argument, nullptr, 'w'},
    {"decay", required_argument, nullptr, 'd'},    {"rate-factor", required_argument, nullptr, 'r'},
    {"overwrite", no_argument, nullptr, 'f'},      {"tail", required_argument, nullptr, 't'},
    {"help", no_argument, nullptr, 'h'},           {nullptr, 0, nullptr, 0},
};
// The leading colon makes getopt return ':' for a missing value, which would otherwise come back
// as '?' like an unknown option.
constexpr const char* kShortOptions = ":l:b:sw:d:r:fh"; // --tail has no short form

// What a number too large (or too small) for its type comes to, so that the range check
// after parsing names the range rather than calling the number no number.
template <class Number>
Number Saturated(const char* text) {
    // float needs its own branch: 1e39 is finite as a double but must become infinity here.
    if constexpr (std::is_same_v<Number, float>) {
        return std::strtof(text, nullptr); // infinity, or 0 for an underflow
    } else if constexpr (std::is_floating_point_v<Number>) {
        return std::strtod(text, nullptr);
    } else {
        // from_chars leaves its result untouched on overflow, so the sign alone picks the end:
        // -99999999999 as int32_t becomes -2147483648, which the --block check then rejects as
        // below 1.
        return text[0] == '-' ? std::numeric_limits<Number>::lowest() : std::numeric_limits<Number>::max();
    }
}

// The whole text must be one number: "1.5" for an integer stops at the point and is refused, as
// are a leading space or plus sign. from_chars also ignores the locale, so the decimal mark is
// always a point.
template <class Number>
Number ParseNumber(const char* text, const char* option) {
    Number value{};
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, value);
    if (stop != end || stop == text || (error != std::errc() && error != std::errc::result_out_of_range))
        throw UsageError(std::string(option) + " takes a number, not '" + text + "'");
    return error == std::errc::result_out_of_range ? Saturated<Number>(text) : value;
}

// The option as the user typed it, for messages. An unknown short option may stand in a
// cluster such as -fx, so it is named alone.
std::string Spelled(int argc, char* argv[], int unknown_short) {
    if (unknown_short != 0) return std::string("-") + char(unknown_short);
    // When a value is missing, the option was the last argument and getopt has already stepped
    // past it, so it stands at optind - 1.
    return optind - 1 < argc ? argv[optind - 1] : "?";
}

// What getopt_long's '?' means. For a long option it sets optopt only when the option
// exists but takes no value and was given one, as in --overwrite=1.
std::string Unaccepted(int argc, char* argv[]) {
    const std::string typed = optind - 1 < argc ? argv[optind - 1] : "?";
    if (typed.rfind("--", 0) != 0) return "unknown option " + Spelled(argc, argv, optopt);
    // The name comes from the table, so an abbreviation such as --over=1 is reported with its full
    // name, --overwrite. With optopt 0 the loop is skipped.
    for (const option* o = kLongOptions; optopt != 0 && o->name != nullptr; ++o)
        if (o->val == optopt) return "'" + typed + "': --" + o->name + " takes no value";
    return "unknown option " + typed;
}

void RequireName(const std::string& name, const char* what) {
    if (name.empty()) throw UsageError(std::string("the ") + what + " file name is empty");
}

} // namespace

HostOptions ParseCommandLine(int argc, char* argv[], const std::string& default_library) {
    HostOptions options;
    options.library_path = default_library;
    optind = 0; // full re-initialisation, so the parser can run more than once
    opterr = 0;
    // getopt_long by default moves file names behind the options in argv, so options may follow
    // them. A repeated option overwrites its earlier value.
    for (int c; (c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
        switch (c) {
        case 'l': options.library_path = optarg; break;
        case 'b': options.block_frames = ParseNumber<int32_t>(optarg, "--block"); break;
        case 's': options.mono_to_stereo = true; break;
        case 'w': options.voicing.wet_level = ParseNumber<float>(optarg, "--wet"); break;
        case 'd': options.voicing.decay = ParseNumber<float>(optarg, "--decay"); break;
        case 'r':
            options.voicing.rate_factor = ParseNumber<int32_t>(optarg, "--rate-factor");
            // Lets a caller tell an explicit factor from the default, even when the two are equal.
            options.rate_factor_given = true;
            break;
        case 'f': options.overwrite = true; break;
        case 't': options.tail_seconds = ParseNumber<double>(optarg, "--tail"); break;
        // Returns before any check and without file names, so help must be tested before the other
        // fields are used. A bad option placed earlier still throws.
        case 'h': options.help = true; return options;
        case ':': throw UsageError(Spelled(argc, argv, 0) + " needs a value");
        default: throw UsageError(Unaccepted(argc, argv));
        }
    }
    // optind now indexes the first file name. A single name is the output, and input_path stays
    // unset.
    const int positional = argc - optind;
    if (positional == 1) {
        options.output_path = argv[optind];
    } else if (positional == 2) {
        options.input_path = argv[optind];
        options.output_path = argv[optind + 1];
    } else {
        throw UsageError(positional == 0 ? "no output file given" : "too many file names");
    }
    if (options.input_path) RequireName(*options.input_path, "input");
    RequireName(options.output_path, "output");
    if (options.output_path == "-")
        throw UsageError("the output '-' would be a file of that name: spring_host writes files only, not to "
                         "standard output (for a file named '-', write ./-)");
    // An unset input_path compares unequal to "-", so this needs no separate test.
    if (options.input_path == "-")
        throw UsageError("the input '-' would be a file of that name: spring_host reads files only, not standard "
                         "input (for standard input, give /dev/stdin; for a file named '-', ./-)");
    if (options.block_frames < 1 || options.block_frames > kMaxBlockFrames)
        throw UsageError("--block must lie within 1.." + std::to_string(kMaxBlockFrames) + " frames");
    // Written as a negated range so that NaN, which from_chars accepts as "nan", fails it too.
    if (options.tail_seconds && !(*options.tail_seconds >= 0.0 && *options.tail_seconds <= kMaxTailSeconds))
        throw UsageError("--tail must lie within 0.." + std::to_string(int(kMaxTailSeconds)) + " seconds");
    // Wet level, decay and rate factor are checked here, after any saturation.
    if (auto error = VoicingError(options.voicing)) throw UsageError(*error);
    return options;
}

std::string UsageLine(const std::string& program) {
    return "usage: " + program + " [options] [input.wav] output.wav";
}

// Apart from the program and library names, the defaults and limits are literal text, so a change
// to one in the code must be repeated here.
std::string HelpText(const std::string& program, const std::string& default_library) {
    return UsageLine(program) +
           "\n"
           "Renders a WAV file (16-bit PCM or 32-bit float, mono or stereo) through the spring\n"
           "reverb library into a WAV file of the same format. Without input.wav it renders a\n"
           "built-in plucked string. After the input the reverb's tail is rendered until it has\n"
           "stayed below -96 dBFS for 100 ms (at most 60 s), unless --tail sets its length.\n"
           "An output that outgrows plain WAV's 4 GiB is written as RF64; RF64 inputs are read too.\n"
           "Interrupted (SIGINT, SIGTERM, SIGHUP), it removes the unfinished output and dies of\n"
           "the signal, which a shell shows as 130, 143 or 129. SIGPIPE is ignored.\n"
           "\n"
           "  -l, --library PATH      x86-64 Linux deliverable to load (default " + default_library + ")\n"
           "  -b, --block FRAMES      frames per call of the library (default 256)\n"
           "  -s, --mono-to-stereo    write a stereo file from a mono input\n"
           "  -w, --wet LEVEL         reverb level beside the dry signal, 0..4 (default 0.5)\n"
           "  -d, --decay AMOUNT      tail length, 0 (shortest) to 1 (longest) (default 0.7)\n"
           "  -r, --rate-factor A     decimation of the spring network, 1, 2, 4, ..., 512 (default:\n"
           "                          chosen from the sample rate for a network near 11 kHz, 4 at 44.1 kHz)\n"
           "      --tail SECONDS      fixed length of the tail after the input, 0 for none\n"
           "  -f, --overwrite         replace an existing regular file (symbolic links are followed)\n"
           "  -h, --help              show this text\n";
}

} // namespace spring_host
