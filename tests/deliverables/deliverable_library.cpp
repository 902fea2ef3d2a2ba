/*
 * Opens the library of each table row with the platform's loader and looks up its processing entry
 * by name. LoadedDeliverables walks AllDeliverables on its first call and keeps the result in a
 * static, so later calls load nothing. A failed load becomes a null entry with the loader's reason
 * beside it, and the remaining rows are still tried.
 */
#include "deliverable_library.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace gs_test {

const std::vector<DeliverableRow>& AllDeliverables() {
    static const std::vector<DeliverableRow> rows = {
#include "deliverable_table.inc"
    };
    return rows;
}

bool FloatPathOnSse(const DeliverableRow& row) {
#if defined(__x86_64__)
    (void)row;
    return true;
#else
    return row.isa != Isa::X87;
#endif
}

bool NanToLowerBound(const DeliverableRow& row) { return row.release == 2007 && row.isa != Isa::X87; }

std::string Describe(const DeliverableRow& row) { return std::to_string(row.release) + "/" + row.name; }

namespace {

GuitarSpringProcFn LoadEntry(const DeliverableRow& row, std::string* error) {
    std::string path = row.file;
#if defined(_WIN32)
    // LoadLibraryA expects backslashes in a path, while the code accepts rows written with forward
    // slashes.
    for (char& c : path)
        if (c == '/') c = '\\';
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        *error = "LoadLibraryA(" + path + ") failed, error " + std::to_string(GetLastError());
        return nullptr;
    }
    auto entry = reinterpret_cast<GuitarSpringProcFn>(reinterpret_cast<void*>(GetProcAddress(module, "GuitarSpringProc")));
#else
    // RTLD_NOW makes an unresolved function fail here instead of at its first call. RTLD_LOCAL
    // keeps the libraries, which share an entry name, from resolving symbols against one another.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        *error = "dlopen(" + path + "): " + dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<GuitarSpringProcFn>(dlsym(module, "GuitarSpringProc"));
#endif
    if (entry == nullptr) *error = path + " has no GuitarSpringProc";
    // The module handle is never closed, which keeps the returned pointer valid after this
    // function ends.
    return entry;
}

} // namespace

const std::vector<LoadedDeliverable>& LoadedDeliverables() {
    static const std::vector<LoadedDeliverable> loaded = [] {
        std::vector<LoadedDeliverable> all;
        for (const DeliverableRow& row : AllDeliverables()) {
            LoadedDeliverable d{row, nullptr, {}};
            d.proc = LoadEntry(row, &d.error);
            all.push_back(d);
        }
        return all;
    }();
    return loaded;
}

} // namespace gs_test
