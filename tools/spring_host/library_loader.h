// Loads one deliverable by file name and resolves its processing entry by name, as any
// host of the library does.
#pragma once

#include <string>

#include "guitar_spring/guitar_spring.h"

namespace spring_host {

class SpringLibrary {
public:
    // Throws std::runtime_error saying why when the file does not load or lacks the entry.
    explicit SpringLibrary(const std::string& path);
    ~SpringLibrary();
    SpringLibrary(const SpringLibrary&) = delete;
    SpringLibrary& operator=(const SpringLibrary&) = delete;

    GuitarSpringProcFn proc() const { return proc_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* handle_ = nullptr;
    GuitarSpringProcFn proc_ = nullptr;
};

} // namespace spring_host
