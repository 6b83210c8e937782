#pragma once

#include <cups/cups.h>

namespace examview {

// The calls of the print scheduler's client library that printing makes. The library is loaded at
// the first print, not at start: it brings some twenty libraries of its own (TLS, Kerberos,
// service discovery) whose loading and set-up would cost every start of the window.
struct CupsLibrary {
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsCopyDestInfo) copyDestInfo;
    decltype(&::cupsFindDestDefault) findDestDefault;
    decltype(&::cupsFreeDestInfo) freeDestInfo;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::ippGetValueTag) getValueTag;
    decltype(&::ippGetResolution) getResolution;
    decltype(&::cupsPrintFile) printFile;
    decltype(&::cupsCancelJob2) cancelJob;
    decltype(&::cupsLastError) lastError;
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::ippErrorString) errorString;
};

// The library, loaded on the first call; nullptr when it or one of its calls cannot be found.
const CupsLibrary* cupsLibrary();

}  // namespace examview
