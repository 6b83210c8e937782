#include "tool/analysis_json.h"

namespace examview {

namespace {

using Json = nlohmann::ordered_json;

Json peaksJson(const std::vector<MarkerPoint>& peaks) {
    Json list = Json::array();
    for (const MarkerPoint& peak : peaks) {
        list.push_back(
            {{"sample", peak.sample}, {"value", peak.value}, {"x", peak.x}, {"y", peak.y}});
    }
    return list;
}

Json pointsJson(const std::vector<MarkerPoint>& points) {
    Json list = Json::array();
    for (const MarkerPoint& point : points) {
        list.push_back({{"sample", point.sample}, {"x", point.x}, {"y", point.y}});
    }
    return list;
}

}  // namespace

Json analysisJson(const ExamAnalysis& analysis) {
    Json json;
    json["file"] = analysis.file;
    json["error"] = analysis.error ? Json(*analysis.error) : Json(nullptr);
    if (!analysis.recordRead) {
        for (const char* field : {"header", "total_span", "channel2_offset", "channel3_offset",
                                  "channel1_threshold", "channel2_threshold"}) {
            json[field] = nullptr;
        }
        json["r_peaks"] = Json::array();
        json["m_peaks"] = Json::array();
        json["m_peak_table"] = Json::array();
        json["z_points"] = Json::array();
        return json;
    }
    const ExamRecord& record = analysis.record;
    json["header"] = {{"reg_number", record.RegNumber},
                      {"record_date", analysis.header[1]},
                      {"patient_name", analysis.header[2]},
                      {"electrode_distance", record.ElectrodeDistance},
                      {"chest_girth", record.ChestGirth},
                      {"height", record.Height},
                      {"weight", record.Weight},
                      {"systolic_pressure", record.SystolicPressure},
                      {"diastolic_pressure", record.DiastolicPressure}};
    json["total_span"] = analysis.stacking.TotalSpan;
    json["channel2_offset"] = analysis.stacking.Channel2Offset;
    json["channel3_offset"] = analysis.stacking.Channel3Offset;
    json["channel1_threshold"] = analysis.channel1Threshold;
    json["channel2_threshold"] = analysis.channel2Threshold;
    json["r_peaks"] = peaksJson(analysis.rPeaks);
    json["m_peaks"] = peaksJson(analysis.mPeaks);
    json["m_peak_table"] = analysis.mPeakTable.entries;
    json["z_points"] = pointsJson(analysis.zPoints);
    return json;
}

}  // namespace examview
