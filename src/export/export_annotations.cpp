#include "export/export_annotations.h"

namespace examview {

std::vector<ExportAnnotation> windowMarkerAnnotations(const ExamAnalysis& analysis) {
    std::vector<ExportAnnotation> annotations;
    const struct {
        const char* text;
        int channel;
        const std::vector<MarkerPoint>& points;
    } kinds[] = {{"window R", 1, analysis.rPeaks},
                 {"window M", 2, analysis.mPeaks},
                 {"window Z", 2, analysis.zPoints}};
    for (const auto& kind : kinds) {
        for (const MarkerPoint& point : kind.points) {
            annotations.push_back({point.sample, kind.text, kind.channel, false});
        }
    }
    sortAnnotations(annotations);
    return annotations;
}

ExportContent exportContentOf(const ExamAnalysis& analysis, const ExportSettings& settings) {
    ExportContent content;
    content.record = analysis.record;
    content.patientCode = analysis.header[0];
    content.patientName = analysis.header[2];
    content.start = recordStart(analysis.header[1]);
    content.rate = sampleRateOf(settings.rateHz);
    content.channels = settings.channels;
    if (settings.windowMarkers) {
        content.annotations = windowMarkerAnnotations(analysis);
    }
    sortAnnotations(content.annotations);
    return content;
}

}  // namespace examview
