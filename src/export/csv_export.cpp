#include "export/csv_export.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "export/export_error.h"

namespace examview {

namespace {

std::string seconds(std::int32_t sample, double rateHz) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", (sample - 1) / rateHz);
    return text;
}

void finish(std::ofstream& out, const std::string& path) {
    out.close();
    if (!out) {
        throw ExportError("cannot write " + path);
    }
}

std::ofstream openForWriting(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        throw ExportError("cannot write " + path);
    }
    return out;
}

}  // namespace

std::string markersCsvPath(const std::string& samplesPath) {
    std::filesystem::path path(samplesPath);
    const std::string extension = path.extension().string();
    path.replace_filename(path.stem().string() + "-markers" + extension);
    return path.string();
}

void exportCsv(const ExamAnalysis& analysis, double rateHz, const std::string& path) {
    const ExamRecord& record = analysis.record;
    if (!(rateHz > 0)) {
        throw ExportError("the rate must be above 0 Hz");
    }
    std::ofstream samples = openForWriting(path);
    samples << "sample,time_s,channel1,channel2,channel3\n";
    for (int k = 1; k <= kSamplesPerChannel; ++k) {
        samples << k << ',' << seconds(k, rateHz) << ',' << record.Channel1.sampleAt(k) << ','
                << record.Channel2.sampleAt(k) << ',' << record.Channel3.sampleAt(k) << '\n';
    }
    finish(samples, path);

    const std::string markersPath = markersCsvPath(path);
    std::ofstream markers = openForWriting(markersPath);
    markers << "kind,sample,time_s\n";
    const std::pair<const char*, const std::vector<MarkerPoint>*> kinds[] = {
        {"R", &analysis.rPeaks}, {"M", &analysis.mPeaks}, {"Z", &analysis.zPoints}};
    for (const auto& [kind, points] : kinds) {
        for (const MarkerPoint& point : *points) {
            markers << kind << ',' << point.sample << ',' << seconds(point.sample, rateHz) << '\n';
        }
    }
    finish(markers, markersPath);
}

}  // namespace examview
