#pragma once

#include <string>

#include "export/export_content.h"

namespace examview {

// `text` as a CSV field in double quotes, each quote in it doubled.
std::string csvQuoted(const std::string& text);

// Where the markers of a CSV export go: beside it, "-markers" before the extension.
std::string markersCsvPath(const std::string& samplesPath);

// One row per sample: its number, its time in seconds and the three channels in their units
// (counts x gain, exact), under a header naming each channel "label [unit]".
std::string csvSamples(const ExportContent& content);

// One row per annotation in order of time: its text, its sample and its time in seconds.
std::string csvMarkers(const ExportContent& content);

}  // namespace examview
