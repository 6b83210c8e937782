#pragma once

#include <string>
#include <vector>

#include "export/export_annotations.h"

namespace examview {

// The commands of examtool. Each returns the exit status: 0 when everything succeeded, 1 when a
// file reported an error (printed on stderr, one line each).

// One JSON line per file, as a freshly opened window shows it after Data and Place.
int analyzeCommand(const std::vector<std::string>& files);

// The picture of the window after Data (and Place unless `markers` is false), as a PNG.
int renderCommand(const std::string& file, const std::string& output, bool markers);

// The one-page report as an A4 PDF at `dotsPerInch`.
int reportCommand(const std::string& file, const std::string& output, int dotsPerInch);

// What `export` writes: the content asked for, to each format whose output is named.
struct ExportRequest {
    ExportSettings settings;
    std::string edf;
    std::string wfdb;  // the record: .hea, .dat and .atr beside each other
    std::string csv;
};

// The samples and the annotations as EDF+, WFDB and CSV.
int exportCommand(const std::string& file, const ExportRequest& request);

}  // namespace examview
