#include "qt/cups_library.h"

#include <dlfcn.h>

#include <optional>

namespace examview {

namespace {

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

std::optional<CupsLibrary> load() {
    // Kept loaded for the rest of the run, as a linked library would be.
    void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return std::nullopt;
    }
    CupsLibrary cups{};
    const bool complete = resolve(library, "cupsGetNamedDest", cups.getNamedDest) &&
                          resolve(library, "cupsCopyDestInfo", cups.copyDestInfo) &&
                          resolve(library, "cupsFindDestDefault", cups.findDestDefault) &&
                          resolve(library, "cupsFreeDestInfo", cups.freeDestInfo) &&
                          resolve(library, "cupsFreeDests", cups.freeDests) &&
                          resolve(library, "ippGetValueTag", cups.getValueTag) &&
                          resolve(library, "ippGetResolution", cups.getResolution) &&
                          resolve(library, "cupsPrintFile", cups.printFile) &&
                          resolve(library, "cupsCancelJob2", cups.cancelJob) &&
                          resolve(library, "cupsLastError", cups.lastError) &&
                          resolve(library, "cupsLastErrorString", cups.lastErrorString) &&
                          resolve(library, "ippErrorString", cups.errorString);
    if (!complete) {
        return std::nullopt;
    }
    return cups;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
    static const std::optional<CupsLibrary> library = load();
    return library ? &*library : nullptr;
}

}  // namespace examview
