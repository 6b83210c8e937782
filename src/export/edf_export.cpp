#include "export/edf_export.h"

#include <edflib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "export/export_error.h"
#include "export/transliteration.h"

namespace examview {

namespace {

constexpr double kTenMicrosecondsPerSecond = 100000.0;
constexpr double kAnnotationUnitsPerSecond = 10000.0;  // EDFlib's onsets are in 100 us
constexpr int kMaxAnnotationSignals = 64;

const char* markerName(MarkerKind kind) {
    switch (kind) {
        case MarkerKind::R:
            return "R";
        case MarkerKind::M:
            return "M";
        case MarkerKind::Z:
            return "Z";
    }
    return "";
}

class EdfWriter {
  public:
    explicit EdfWriter(const std::string& path)
        : m_handle(edfopen_file_writeonly(path.c_str(), EDFLIB_FILETYPE_EDFPLUS, 3)), m_path(path) {
        if (m_handle < 0) {
            throw ExportError("cannot write " + path);
        }
    }
    EdfWriter(const EdfWriter&) = delete;
    EdfWriter& operator=(const EdfWriter&) = delete;
    ~EdfWriter() {
        if (m_handle >= 0) {
            edfclose_file(m_handle);
        }
    }

    int handle() const { return m_handle; }

    void check(int result) const {
        if (result != 0) {
            throw ExportError("cannot write " + m_path);
        }
    }

    void close() {
        const int handle = m_handle;
        m_handle = -1;
        check(edfclose_file(handle));
    }

  private:
    int m_handle;
    std::string m_path;
};

}  // namespace

EdfRecordLayout edfRecordLayout(double rateHz, const std::vector<std::int32_t>& markerSamples) {
    if (!(rateHz > 0) || !std::isfinite(rateHz)) {
        return {};
    }
    // Each annotation signal holds one marker per data record.
    const auto busiestRecord = [&](int samplesPerRecord) {
        std::vector<int> perRecord(static_cast<std::size_t>(kSamplesPerChannel / samplesPerRecord));
        int busiest = 0;
        for (const std::int32_t sample : markerSamples) {
            const auto record = static_cast<std::size_t>((sample - 1) / samplesPerRecord);
            busiest = std::max(busiest, ++perRecord[std::min(record, perRecord.size() - 1)]);
        }
        return busiest;
    };
    std::vector<EdfRecordLayout> whole;  // by ascending duration
    for (int samples = 1; samples <= kSamplesPerChannel; ++samples) {
        const double duration = samples * kTenMicrosecondsPerSecond / rateHz;
        const double rounded = std::round(duration);
        if (kSamplesPerChannel % samples == 0 && std::fabs(duration - rounded) < 1e-6 &&
            rounded >= 100 && rounded <= 6000000) {
            whole.push_back({samples, static_cast<int>(rounded), 0});
        }
    }
    // Records of about a second, as EDF viewers expect; shorter ones where the markers crowd.
    std::size_t start = 0;
    while (start + 1 < whole.size() &&
           whole[start].durationTenMicroseconds < kTenMicrosecondsPerSecond) {
        ++start;
    }
    for (std::size_t i = std::min(start + 1, whole.size()); i-- > 0;) {
        const int busiest = busiestRecord(whole[i].samplesPerRecord);
        if (busiest <= kMaxAnnotationSignals) {
            EdfRecordLayout layout = whole[i];
            layout.annotationSignals = std::max(1, busiest);
            return layout;
        }
    }
    return {};
}

void exportEdf(const ExamAnalysis& analysis, double rateHz, const std::string& path) {
    std::vector<std::int32_t> markerSamples;
    for (const auto* markers : {&analysis.rPeaks, &analysis.mPeaks, &analysis.zPoints}) {
        for (const MarkerPoint& marker : *markers) {
            markerSamples.push_back(marker.sample);
        }
    }
    const EdfRecordLayout layout = edfRecordLayout(rateHz, markerSamples);
    if (layout.samplesPerRecord == 0) {
        char rate[32];
        std::snprintf(rate, sizeof rate, "%g", rateHz);
        throw ExportError(std::string("a rate of ") + rate +
                          " Hz fits no EDF data record of whole samples for these markers");
    }
    const ExamRecord& record = analysis.record;
    EdfWriter writer(path);
    const int h = writer.handle();
    const Channel* channels[] = {&record.Channel1, &record.Channel2, &record.Channel3};
    for (int signal = 0; signal < 3; ++signal) {
        writer.check(edf_set_samplefrequency(h, signal, layout.samplesPerRecord));
        writer.check(edf_set_physical_maximum(h, signal, 32767));
        writer.check(edf_set_physical_minimum(h, signal, -32768));
        writer.check(edf_set_digital_maximum(h, signal, 32767));
        writer.check(edf_set_digital_minimum(h, signal, -32768));
        writer.check(edf_set_label(h, signal, ("Channel " + std::to_string(signal + 1)).c_str()));
    }
    writer.check(edf_set_datarecord_duration(h, layout.durationTenMicroseconds));
    writer.check(edf_set_number_of_annotation_signals(h, layout.annotationSignals));
    writer.check(edf_set_patientname(h, toAscii(analysis.header[2]).c_str()));
    writer.check(edf_set_patientcode(h, analysis.header[0].c_str()));

    std::vector<short> buffer(static_cast<std::size_t>(layout.samplesPerRecord));
    for (int first = 0; first < kSamplesPerChannel; first += layout.samplesPerRecord) {
        for (const Channel* channel : channels) {
            std::copy_n(channel->samples.begin() + first, buffer.size(), buffer.begin());
            writer.check(edfwrite_digital_short_samples(h, buffer.data()));
        }
    }
    for (const auto* markers : {&analysis.rPeaks, &analysis.mPeaks, &analysis.zPoints}) {
        for (const MarkerPoint& marker : *markers) {
            const auto onset = static_cast<long long>(
                std::llround((marker.sample - 1) * kAnnotationUnitsPerSecond / rateHz));
            writer.check(edfwrite_annotation_utf8(h, onset, -1, markerName(marker.kind)));
        }
    }
    writer.close();
}

}  // namespace examview
