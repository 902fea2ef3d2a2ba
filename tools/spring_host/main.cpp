// spring_host: renders a WAV file, or a built-in plucked string, through one deliverable
// of the spring reverb library.
#include <iostream>
#include <memory>
#include <sstream>

#include "cli_options.h"
#include "default_design.h"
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

// Owns the opened source together with what the run needs to know about it, so that files and the
// built-in signal are handled alike from here on.
struct Input {
    std::unique_ptr<FrameSource> source;
    AudioFormat format;
    std::string description;
    int64_t declared_frames; // by a file's header; more than format.frames when it is cut short
};

std::string Describe(const AudioFormat& f) {
    std::ostringstream s;
    s << f.sample_rate << " Hz, " << (f.channels == 1 ? "mono" : "stereo") << ", " << SampleKindName(f.kind);
    return s.str();
}

Input OpenInput(const HostOptions& options) {
    Input input;
    if (options.input_path) {
        auto reader = std::make_unique<WavReader>(*options.input_path);
        input.format = reader->format();
        input.description = *options.input_path;
        // Format and declared length are read before the reader is moved into the base-class
        // pointer, which offers neither.
        input.declared_frames = reader->declared_frames();
        input.source = std::move(reader);
    } else {
        auto burst = std::make_unique<MemorySource>(PluckedBurst(kTestSignalRate));
        input.format = {1, kTestSignalRate, SampleKind::Float32, burst->frames()};
        input.description = "built-in plucked string";
        // The generated signal is complete by construction, so the two counts match and the
        // warning about a short file stays silent.
        input.declared_frames = input.format.frames;
        input.source = std::move(burst);
    }
    return input;
}

std::function<void(int64_t)> ProgressReporter(const AudioFormat& format) {
    // An empty function stands for no reporting. At 44100 Hz the limit is 1323000 frames, and an
    // input of exactly that length still counts as short.
    if (format.frames <= int64_t(kLongFileSeconds) * format.sample_rate) return nullptr;
    // The next threshold lives inside the closure, hence mutable; it advances from call to call.
    return [total = format.frames, next = 10](int64_t done) mutable {
        // A loop, because one large block can pass several thresholds. With 2000000 frames in
        // total and 450000 done, it prints 10% and 20% and leaves 30 as the next. The bound of 100
        // stops it after the final line.
        while (done * 100 >= next * total && next <= 100) {
            std::cerr << kProgram << ": " << next << "% done\n";
            next += 10;
        }
    };
}

// The options' voicing, with the rate factor chosen for the rate when none was given.
SpringVoicing VoicingFor(const HostOptions& options, int sample_rate) {
    SpringVoicing voicing = options.voicing;
    if (!options.rate_factor_given) voicing.rate_factor = RateFactorFor(sample_rate);
    return voicing;
}

// Does the whole job in order: open the input, settle the output path, load the library, build the
// instance, render, commit. Whatever fails along the way leaves as an exception, and main turns it
// into a message and an exit code.
int Run(const HostOptions& options) {
    CatchInterrupts();
    Input input = OpenInput(options);
    if (options.mono_to_stereo && input.format.channels != 1)
        throw std::runtime_error("--mono-to-stereo needs a mono input; '" + input.description + "' is stereo");
    const OutputFile output = ResolveOutput(options.output_path, options.input_path, options.overwrite);

    // Must stay alive until rendering is over: its destructor unloads the library, after which the
    // processing function's address is no longer valid.
    const SpringLibrary library(options.library_path);
    const BlockLayout layout{input.format.channels, options.mono_to_stereo ? 2 : input.format.channels,
                             input.format.kind};
    const int rate = input.format.sample_rate;
    const SpringVoicing voicing = VoicingFor(options, rate);
    // Built for the output's channel count, so a mono input rendered to stereo gets both channels'
    // networks with their differing delays.
    HostInstance instance(DesignSpring(rate, voicing), layout.out_channels);
    const TailRule tail = options.tail_seconds ? FixedTail(*options.tail_seconds, rate) : TailUntilQuiet(rate);

    // Only the channel count differs from the input; the frame count copied here is still the
    // input's and leaves out the tail.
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
    std::cout << "\n" << std::flush;
    // A file cut short is reported but still rendered, using the frames that are really there.
    if (input.declared_frames > input.format.frames)
        std::cerr << kProgram << ": " << input.description << ": header declares " << input.declared_frames
                  << " frames, file holds " << input.format.frames << "; rendering the " << input.format.frames
                  << " present\n";

    // Created only after the library has loaded and the instance has passed its checks, so a
    // failure in either comes before the writer exists.
    WavWriter writer(output, output_format.channels, output_format.sample_rate, output_format.kind);
    const RenderedFrames frames = Render(library.proc(), instance, layout, options.block_frames, *input.source,
                                         writer, tail, ProgressReporter(input.format));
    ThrowIfInterrupted(); // a signal after the last block still leaves the output as it was
    // The last step that can affect the output: an exception before this point destroys the writer
    // uncommitted.
    writer.Commit();
    std::cout << "wrote " << frames.input + frames.tail << " frames (" << frames.tail << " of tail) to "
              << options.output_path << "\n";
    return 0;
}

} // namespace
} // namespace spring_host

int main(int argc, char* argv[]) {
    using namespace spring_host;
    // The handlers run from the specific to the general. Interrupted derives from
    // std::runtime_error, so the std::exception handler would swallow it and its exit code if it
    // came first.
    try {
        const HostOptions options = ParseCommandLine(argc, argv, SPRING_HOST_DEFAULT_LIBRARY);
        if (options.help) {
            std::cout << HelpText(kProgram, SPRING_HOST_DEFAULT_LIBRARY);
            return 0;
        }
        return Run(options);
    } catch (const Interrupted& e) {
        std::cerr << kProgram << ": " << e.what() << "; the unfinished output was removed\n";
        // 130 for SIGINT (128 + 2) and 143 for SIGTERM (128 + 15).
        return e.exit_code();
    } catch (const UsageError& e) {
        std::cerr << kProgram << ": " << e.what() << "\n" << UsageLine(kProgram) << " (--help for more)\n";
        // Usage mistakes exit with 2 and other failures with 1, so a calling script can tell them
        // apart.
        return 2;
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << "\n";
        return 1;
    }
}
