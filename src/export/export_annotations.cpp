#include "export/export_annotations.h"

#include "beats/beat_reasons.h"
#include "beats/rate_range.h"
#include "export/export_error.h"

namespace examview {

namespace {

// What a point of a set-aside beat says beside its name: the beat's R why, its others that they
// belong to it.
std::string setAside(const Beat& beat, bool r) {
    if (beat.accepted) {
        return "";
    }
    const std::string reasons = englishTexts(beat.reasons);
    return r && !reasons.empty() ? " (set aside: " + reasons + ")" : " (set aside)";
}

}  // namespace

std::vector<ExportAnnotation> beatAnnotations(const BeatAnalysis& beats) {
    std::vector<ExportAnnotation> annotations;
    for (const Beat& beat : beats.beats) {
        const std::string r = setAside(beat, true);
        const std::string other = setAside(beat, false);
        for (const BeatPoint point : kBeatPoints) {
            const std::optional<int>& sample = pointOf(beat, point);
            if (!sample || *sample < 1 || *sample > kSamplesPerChannel)
                continue;
            const bool isR = point == BeatPoint::R;
            // The mark follows the point's name, before what the beat says of itself.
            annotations.push_back({*sample,
                                   std::string(pointLetter(point)) +
                                       (isCorrected(beat.corrected, point) ? " (corrected)" : "") +
                                       (isR ? r : other),
                                   isR || point == BeatPoint::Q ? 1 : 2, isR});
        }
    }
    sortAnnotations(annotations);
    return annotations;
}

ExportContent exportContentOf(const ExamRecord& record, const HeaderTexts& header,
                              const ExportSettings& settings,
                              const std::vector<ExportAnnotation>& handedIn,
                              const BeatAnalysis* beats) {
    if (!kRateRange.contains(settings.rateHz) || sampleRateOf(settings.rateHz).samples <= 0) {
        throw ExportError(kRateRange.message());
    }
    ExportContent content;
    content.record = record;
    content.patientCode = header[0];
    content.patientName = header[2];
    content.start = recordStart(header[1]);
    content.rate = sampleRateOf(settings.rateHz);
    content.channels = settings.channels;
    content.annotations =
        beatAnnotations(beats ? *beats : analyzeBeats(record, settings.rateHz, {}, settings.beat));
    content.annotations.insert(content.annotations.end(), handedIn.begin(), handedIn.end());
    sortAnnotations(content.annotations);
    return content;
}

}  // namespace examview
