// spring_host: renders a WAV file, or a built-in plucked string, through one deliverable
// of the spring reverb library.
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli_options.h"
#include "default_design.h"
#include "instance.h"
#include "library_loader.h"
#include "render.h"
#include "test_signal.h"
#include "wav_io.h"

#ifndef SPRING_HOST_DEFAULT_LIBRARY
#error "the build defines SPRING_HOST_DEFAULT_LIBRARY, the native 2011 _KZ_GENERIC deliverable"
#endif

namespace spring_host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgram = "spring_host";
constexpr int kLongFileSeconds = 30; // longer inputs report progress

struct Input {
    std::unique_ptr<FrameSource> source;
    AudioFormat format;
    std::string description;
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
        input.source = std::move(reader);
    } else {
        auto burst = std::make_unique<MemorySource>(PluckedBurst(kTestSignalRate));
        input.format = {1, kTestSignalRate, SampleKind::Float32, burst->frames()};
        input.description = "built-in plucked string";
        input.source = std::move(burst);
    }
    return input;
}

// Nothing is overwritten unless asked, and never the input itself.
void CheckOutputPath(const HostOptions& options) {
    const fs::path output(options.output_path);
    std::error_code error;
    if (!fs::exists(output, error)) return;
    if (options.input_path && fs::equivalent(*options.input_path, output, error))
        throw std::runtime_error("the output '" + options.output_path + "' is the input file");
    if (fs::is_directory(output, error))
        throw std::runtime_error("the output '" + options.output_path + "' is a directory");
    if (!options.overwrite)
        throw std::runtime_error("the output '" + options.output_path +
                                 "' exists; pass --overwrite (-f) to replace it");
}

std::function<void(int64_t)> ProgressReporter(const AudioFormat& format) {
    if (format.frames <= int64_t(kLongFileSeconds) * format.sample_rate) return nullptr;
    return [total = format.frames, next = 10](int64_t done) mutable {
        while (done * 100 >= next * total && next <= 100) {
            std::cerr << kProgram << ": " << next << "% done\n";
            next += 10;
        }
    };
}

int Run(const HostOptions& options) {
    Input input = OpenInput(options);
    if (options.mono_to_stereo && input.format.channels != 1)
        throw std::runtime_error("--mono-to-stereo needs a mono input; '" + input.description + "' is stereo");
    CheckOutputPath(options);

    const SpringLibrary library(options.library_path);
    const BlockLayout layout{input.format.channels, options.mono_to_stereo ? 2 : input.format.channels,
                             input.format.kind};
    HostInstance instance(DesignSpring(input.format.sample_rate, options.voicing), layout.out_channels);

    AudioFormat output_format = input.format;
    output_format.channels = layout.out_channels;
    std::cout << "deliverable: " << library.path() << "\n"
              << "input:       " << input.description << " (" << Describe(input.format) << ", "
              << input.format.frames << " frames)\n"
              << "output:      " << options.output_path << " (" << Describe(output_format)
              << (options.mono_to_stereo ? ", from mono" : "") << ")\n"
              << "block size:  " << options.block_frames << " frames\n"
              << "voicing:     wet " << options.voicing.wet_level << ", decay " << options.voicing.decay
              << ", rate factor " << options.voicing.rate_factor << "\n"
              << std::flush;

    WavWriter writer(options.output_path, output_format.channels, output_format.sample_rate, output_format.kind);
    const int64_t frames = Render(library.proc(), instance, layout, options.block_frames, *input.source, writer,
                                  ProgressReporter(input.format));
    writer.Commit();
    std::cout << "wrote " << frames << " frames to " << options.output_path << "\n";
    return 0;
}

} // namespace
} // namespace spring_host

int main(int argc, char* argv[]) {
    using namespace spring_host;
    try {
        const HostOptions options = ParseCommandLine(argc, argv, SPRING_HOST_DEFAULT_LIBRARY);
        if (options.help) {
            std::cout << HelpText(kProgram, SPRING_HOST_DEFAULT_LIBRARY);
            return 0;
        }
        return Run(options);
    } catch (const UsageError& e) {
        std::cerr << kProgram << ": " << e.what() << "\n" << UsageLine(kProgram) << " (--help for more)\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << kProgram << ": " << e.what() << "\n";
        return 1;
    }
}
