#include "library_loader.h"

#include <dlfcn.h>
#include <elf.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace spring_host {

namespace {

std::string LastDlError() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown reason";
}

// dlopen's words for a 32-bit or Windows build ("wrong ELF class: ELFCLASS32", "invalid
// ELF header") do not say which builds this host takes.
std::string ForeignBuildHint(const std::string& file) {
    unsigned char head[EI_NIDENT + 4]{};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    const bool elf = std::memcmp(head, ELFMAG, SELFMAG) == 0;
    const bool windows = head[0] == 'M' && head[1] == 'Z';
    const unsigned machine = head[EI_NIDENT + 2] | head[EI_NIDENT + 3] << 8; // e_machine, little-endian
    const bool native = elf && head[EI_CLASS] == ELFCLASS64 && head[EI_DATA] == ELFDATA2LSB && machine == EM_X86_64;
    if (native || !(elf || windows)) return "";
    return std::string("; it is ") + (windows ? "a Windows" : "a 32-bit or non-x86-64") +
           " build, and this host loads x86-64 Linux deliverables (build/linux-x64/<release>/<name>.so)";
}

} // namespace

SpringLibrary::SpringLibrary(const std::string& path) : path_(path) {
    // A bare name would make dlopen search the library path; the user means this file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        throw std::runtime_error("cannot load the deliverable '" + path + "': " + LastDlError() + ForeignBuildHint(file));
    dlerror();
    void* entry = dlsym(handle_, "GuitarSpringProc");
    if (entry == nullptr) {
        const std::string reason = LastDlError();
        dlclose(handle_);
        throw std::runtime_error("'" + path + "' does not export GuitarSpringProc (" + reason + ")");
    }
    proc_ = reinterpret_cast<GuitarSpringProcFn>(entry);
}

SpringLibrary::~SpringLibrary() { dlclose(handle_); }

} // namespace spring_host
