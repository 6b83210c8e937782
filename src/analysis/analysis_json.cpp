#include "analysis/analysis_json.h"

#include <nlohmann/json.hpp>

#include "exam/shown_text.h"

namespace examview {

namespace {

// A JSON line written straight into its text, key by key: an analysis is read once and never
// needs a document tree. Texts are escaped as the JSON library escapes them, each byte that is
// not part of valid UTF-8 (of a file's name) as \xNN before.
class JsonLine {
  public:
    JsonLine() { m_text.reserve(8192); }

    void open() {
        m_text += '{';
        m_first = true;
    }
    void close() {
        m_text += '}';
        m_first = false;
    }
    void openList(const char* name) {
        key(name);
        m_text += '[';
        m_first = true;
    }
    void closeList() {
        m_text += ']';
        m_first = false;
    }

    void key(const char* name) {
        separate();
        m_text += '"';
        m_text += name;
        m_text += "\":";
        m_first = true;
    }
    void number(const char* name, long long value) {
        key(name);
        m_text += std::to_string(value);
        m_first = false;
    }
    void number(long long value) {
        separate();
        m_text += std::to_string(value);
    }
    void text(const char* name, const std::string& value) {
        key(name);
        m_text += nlohmann::json(withInvalidUtf8Escaped(value))
                      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        m_first = false;
    }
    void null(const char* name) {
        key(name);
        m_text += "null";
        m_first = false;
    }
    void item() { separate(); }

    std::string finish() { return std::move(m_text) + '\n'; }

  private:
    void separate() {
        if (!m_first) {
            m_text += ',';
        }
        m_first = false;
    }

    std::string m_text;
    bool m_first = true;
};

void markers(JsonLine& json, const char* name, const std::vector<MarkerPoint>& points,
             bool withValue) {
    json.openList(name);
    for (const MarkerPoint& point : points) {
        json.item();
        json.open();
        json.number("sample", point.sample);
        if (withValue) {
            json.number("value", point.value);
        }
        json.number("x", point.x);
        json.number("y", point.y);
        json.close();
    }
    json.closeList();
}

}  // namespace

std::string analysisJsonLine(const ExamAnalysis& analysis) {
    JsonLine json;
    json.open();
    json.text("file", analysis.file);
    if (analysis.error) {
        json.text("error", *analysis.error);
    } else {
        json.null("error");
    }
    if (!analysis.recordRead) {
        for (const char* field : {"header", "total_span", "channel2_offset", "channel3_offset",
                                  "channel1_threshold", "channel2_threshold"}) {
            json.null(field);
        }
        for (const char* list : {"r_peaks", "m_peaks", "m_peak_table", "z_points"}) {
            json.openList(list);
            json.closeList();
        }
        json.close();
        return json.finish();
    }
    const ExamRecord& record = analysis.record;
    json.key("header");
    json.open();
    json.number("reg_number", record.RegNumber);
    json.text("record_date", analysis.header[1]);
    json.text("patient_name", analysis.header[2]);
    json.number("electrode_distance", record.ElectrodeDistance);
    json.number("chest_girth", record.ChestGirth);
    json.number("height", record.Height);
    json.number("weight", record.Weight);
    json.number("systolic_pressure", record.SystolicPressure);
    json.number("diastolic_pressure", record.DiastolicPressure);
    json.close();
    json.number("total_span", analysis.stacking.TotalSpan);
    json.number("channel2_offset", analysis.stacking.Channel2Offset);
    json.number("channel3_offset", analysis.stacking.Channel3Offset);
    json.number("channel1_threshold", analysis.channel1Threshold);
    json.number("channel2_threshold", analysis.channel2Threshold);
    markers(json, "r_peaks", analysis.rPeaks, true);
    markers(json, "m_peaks", analysis.mPeaks, true);
    json.openList("m_peak_table");
    for (const auto entry : analysis.mPeakTable.entries) {
        json.number(entry);
    }
    json.closeList();
    markers(json, "z_points", analysis.zPoints, false);
    json.close();
    return json.finish();
}

}  // namespace examview
