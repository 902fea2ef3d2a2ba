#include "library_loader.h"

#include <dlfcn.h>

#include <stdexcept>

namespace spring_host {

namespace {

std::string LastDlError() {
    const char* message = dlerror();
    return message != nullptr ? message : "unknown reason";
}

} // namespace

SpringLibrary::SpringLibrary(const std::string& path) : path_(path) {
    // A bare name would make dlopen search the library path; the user means this file.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error("cannot load the deliverable '" + path + "': " + LastDlError());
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
