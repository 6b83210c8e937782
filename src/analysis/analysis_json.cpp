#include "analysis/analysis_json.h"

#include "exam/json_line.h"

namespace examview {

namespace {

void markers(JsonLine& json, const char* name, const std::vector<MarkerPoint>& points,
             bool withValue) {
    json.openList(name);
    for (const MarkerPoint& point : points) {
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
    json.open("header");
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
