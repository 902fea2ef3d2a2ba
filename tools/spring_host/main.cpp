// spring_host: renders a WAV file, or a built-in plucked string, through one deliverable
// of the spring reverb library.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "cli_options.h"
#include "default_design.h"
#include "input_check.h"
#include "instance.h"
#include "interrupt.h"
#include "library_loader.h"
#include "output_file.h"
#include "render.h"
#include "test_signal.h"
#include "wav_io.h"

#ifndef SPRING_HOST_DEFAULT_LIBRARY
#error "the build defines SPRING_HOST_DEFAULT_LIBRARY, the native 2011 _KZ_GENERIC deliverable"
#endif

namespace spring_host {
namespace {

constexpr const char* kProgram = "spring_host";
constexpr int kLongFileSeconds = 30; // longer inputs report progress

// What Run needs to know of an input, whether file or built-in burst. It owns the source, so it
// has to outlive the CheckedSource that refers to it.
struct Input {
    std::unique_ptr<FrameSource> source;
    AudioFormat format;
    std::string description;
    std::optional<int64_t> declared_frames; // by a file's header, when it declares a length
};

// How far a run has come, for what an interruption leaves.
enum class Stage { Preparing, Writing, Written };
// Global because an interrupted Run leaves by an exception and returns nothing, while main still
// has to say what became of the output.
Stage g_stage = Stage::Preparing;

std::string Describe(const AudioFormat& f) {
    std::ostringstream s;
    s << f.sample_rate << " Hz, " << (f.channels == 1 ? "mono" : "stereo") << ", " << SampleKindName(f.kind);
    return s.str();
}

Input OpenInput(const HostOptions& options) {
    Input input;
    if (options.input_path) {
        auto reader = std::make_unique<WavReader>(*options.input_path);
        // Format and declared length are taken while the reader still has its own type; after the
        // move below only the FrameSource interface is left.
        input.format = reader->format();
        input.description = *options.input_path;
        input.declared_frames = reader->declared_frames();
        input.source = std::move(reader);
    } else {
        auto burst = std::make_unique<MemorySource>(PluckedBurst(kTestSignalRate));
        input.format = {1, kTestSignalRate, SampleKind::Float32, burst->frames()};
        input.description = "built-in plucked string";
        input.source = std::move(burst);
    }
    return input;
}

std::function<void(int64_t)> ProgressReporter(const AudioFormat& format) {
    // At 44100 Hz the limit is 1323000 frames; an input of that length or less gets an empty
    // function.
    if (format.frames <= int64_t(kLongFileSeconds) * format.sample_rate) return nullptr;
    return [total = format.frames, next = 10](int64_t done) mutable {
        // A loop, since one block can pass several marks: with 2000000 frames in total, a step
        // from 150000 to 450000 done prints 10% and 20%. The bound on next ends the reports at
        // 100% even if done goes beyond total.
        while (done * 100 >= next * total && next <= 100) {
            std::cerr << kProgram << ": " << next << "% done\n";
            next += 10;
        }
    };
}

// The options' voicing, with the rate factor chosen for the rate when none was given.
SpringVoicing VoicingFor(const HostOptions& options, int sample_rate) {
    // A factor given by the user is kept whatever the rate. Otherwise 48000 Hz gives 4 and 96000
    // Hz gives 8, both running the network at 12000 Hz.
    SpringVoicing voicing = options.voicing;
    if (!options.rate_factor_given) voicing.rate_factor = RateFactorFor(sample_rate);
    return voicing;
}

// Input, output path, library and design are settled before the writer is constructed, so an error
// in any of them ends the run while the stage is still Preparing.
int Run(const HostOptions& options) {
    Input input = OpenInput(options);
    if (options.mono_to_stereo && input.format.channels != 1)
        throw std::runtime_error("--mono-to-stereo needs a mono input; '" + input.description + "' is stereo");
    const OutputFile output = ResolveOutput(options.output_path, options.input_path, options.overwrite);

    const SpringLibrary library(options.library_path);
    const BlockLayout layout{input.format.channels, options.mono_to_stereo ? 2 : input.format.channels,
                             input.format.kind};
    const int rate = input.format.sample_rate;
    const SpringVoicing voicing = VoicingFor(options, rate);
    // Built for the output's channel count, not the input's: mono to stereo needs the second
    // channel's design as well.
    HostInstance instance(DesignSpring(rate, voicing), layout.out_channels);
    const TailRule tail = options.tail_seconds ? FixedTail(*options.tail_seconds, rate) : TailUntilQuiet(rate);

    // Sample rate and sample format carry over from the input; only the channel count can differ.
    AudioFormat output_format = input.format;
    output_format.channels = layout.out_channels;
    std::cout << "deliverable: " << library.path() << "\n"
              << "input:       " << input.description << " (" << Describe(input.format) << ", "
              << input.format.frames << " frames)\n"
              << "output:      " << options.output_path << " (" << Describe(output_format)
              << (options.mono_to_stereo ? ", from mono" : "") << ")\n"
              << "block size:  " << options.block_frames << " frames\n"
              << "voicing:     wet " << voicing.wet_level << ", decay " << voicing.decay << ", rate factor "
              << voicing.rate_factor;
    if (!options.rate_factor_given) std::cout << " (chosen for " << rate << " Hz)";
    // Flushed so that the summary is out before a long render starts and ahead of the progress
    // lines, which go to stderr.
    std::cout << "\n" << std::flush;

    CheckedSource source(*input.source, input.format.channels, input.format.kind, input.declared_frames,
                         std::string(kProgram) + ": " + input.description + ": ", std::cerr);
    WavWriter writer(output, output_format.channels, output_format.sample_rate, output_format.kind);
    // Set only once the writer exists, so that an exception from its constructor is still reported
    // as no output written.
    g_stage = Stage::Writing;
    const RenderedFrames frames = Render(library.proc(), instance, layout, options.block_frames, source, writer,
                                         tail, ProgressReporter(input.format));
    writer.Commit();
    // Follows Commit, so an interruption thrown from there counts as unfinished. A signal that
    // Commit lets pass is reported as coming after the output was written, because main reads the
    // stage only when Run has ended.
    g_stage = Stage::Written;
    std::cout << "wrote " << frames.input + frames.tail << " frames (" << frames.tail << " of tail) to "
              << options.output_path << "\n";
    return 0;
}

// A descriptor 0, 1 or 2 that the caller closed would go to the next file opened, and
// the status lines into the output.
void KeepStandardDescriptorsTaken() {
    // open returns the lowest free descriptor, so going upwards fills each gap with itself: if
    // only 1 is closed, 0 passes the test and open returns 1. If /dev/null cannot be opened the
    // loop gives up and the run goes on.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) return;
}

const char* AfterInterruption(Stage stage) {
    switch (stage) {
    case Stage::Preparing: return "; no output was written";
    case Stage::Writing: return "; the unfinished output was removed";
    case Stage::Written: return " after the output was written";
    }
    return "";
}

} // namespace
} // namespace spring_host

int main(int argc, char* argv[]) {
    using namespace spring_host;
    // Has to precede CatchInterrupts, whose own open of /dev/null would otherwise take a closed
    // standard descriptor.
    KeepStandardDescriptorsTaken();
    CatchInterrupts();
    int code = 0;
    try {
        const HostOptions options = ParseCommandLine(argc, argv, SPRING_HOST_DEFAULT_LIBRARY);
        if (options.help) {
            std::cout << HelpText(kProgram, SPRING_HOST_DEFAULT_LIBRARY);
        } else {
            code = Run(options);
        }
    } catch (const Interrupted&) {
        // This handler and the next stand before the one for std::exception, which would catch
        // both types too. The message is left to the code below, which also serves a signal that
        // came without an exception.
        code = 1; // said below
    } catch (const UsageError& e) {
        std::cerr << kProgram << ": " << e.what() << "\n" << UsageLine(kProgram) << " (--help for more)\n";
        // A command line that cannot be run exits with 2, a run that failed with 1.
        code = 2;
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << "\n";
        code = 1;
    }
    // Whenever the signal came, the host dies of it, so that a shell stops its loop too.
    std::cout.flush();
    // Asked after the try block, when Run's locals have been destroyed: DieOf ends the process
    // without unwinding, so nothing may be left to clean up.
    if (const int signal = FinalInterrupt()) {
        std::cerr << kProgram << ": " << Interrupted(signal).what() << AfterInterruption(g_stage) << "\n";
        DieOf(signal);
        // Reached only if the raised signal did not end the process. It is the status a shell
        // reports for such a death, 130 for SIGINT (2).
        return 128 + signal;
    }
    return code;
}
