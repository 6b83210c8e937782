/*
 * Puts the reason codes of the analysis into Russian and joins them into the lines shown for a
 * beat or for a whole analysis. A single reason takes the phrase of its code and has its numbers
 * filled in. A beat's list is handled in two parts: the missing points are gathered into one
 * phrase, then the other reasons follow one by one. One small table of points and codes decides
 * both what is gathered and what is left out of the second part, so a missing point is not told
 * twice.
 */
#include "review_page/reason_texts.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "exam/joined_text.h"
#include "review_page/review_text.h"

namespace examview {

namespace {

// Gives the phrase of a code with its numbers still open. The names in braces are filled in by
// withNumbers from the reason, so they must keep the spelling it expects. A code without a case
// gives an empty text.
const char* russianOf(ReasonCode code) {
    switch (code) {
        case ReasonCode::kNoC:
            return "нет точки C";
        case ReasonCode::kNoB:
            return "нет точки B";
        case ReasonCode::kNoX:
            return "нет точки X";
        case ReasonCode::kRecordEnds:
            return "обрезан концом записи";
        case ReasonCode::kHrOutOfRange:
            return "ЧСС вне {low}–{high} уд/мин";
        case ReasonCode::kLvetOutOfRange:
            return "LVET вне {low}–{high} мс";
        case ReasonCode::kEctopicRr:
            return "скачок RR более {percent} %";
        case ReasonCode::kPepJump:
            return "скачок PEP более {percent} %";
        case ReasonCode::kLvetJump:
            return "скачок LVET более {percent} %";
        case ReasonCode::kSetAside:
            return "исключён пользователем";
        case ReasonCode::kCorrectionsContradict:
            return "исправления противоречат порядку точек";
        case ReasonCode::kNoAcceptedBeat:
            return "нет принятых ударов";
        case ReasonCode::kNeedsIcgGain:
            return "не задана калибровка dZ/dt";
        case ReasonCode::kNeedsZ0:
            return "не задано Z0";
        case ReasonCode::kNeedsIcgGainAndZ0:
            return "не заданы калибровка dZ/dt и Z0";
        case ReasonCode::kGainNotPositive:
            return "калибровка dZ/dt не больше {low}";
        case ReasonCode::kPressuresSwapped:
            return "диастолическое давление не ниже систолического";
        case ReasonCode::kDzdtNotPositive:
            return "(dZ/dt)max не больше 0";
        case ReasonCode::kCvpTooHigh:
            return "ЦВД не ниже среднего АД";
        case ReasonCode::kNoQ:
            return "нет начала зубца Q";
        case ReasonCode::kElectrodeDistanceOutOfRange:
            return "расстояние между электродами вне {low}–{high} см";
        case ReasonCode::kHeightOutOfRange:
            return "рост вне {low}–{high} см";
        case ReasonCode::kWeightOutOfRange:
            return "вес вне {low}–{high} кг";
        case ReasonCode::kSystolicOutOfRange:
            return "систолическое давление вне {low}–{high} мм рт. ст.";
        case ReasonCode::kDiastolicOutOfRange:
            return "диастолическое давление вне {low}–{high} мм рт. ст.";
        case ReasonCode::kZ0OutOfRange:
            return "Z0 не больше {low} Ом";
        case ReasonCode::kRhoOutOfRange:
            return "ρ не больше {low} Ом·см";
        case ReasonCode::kCvpOutOfRange:
            return "ЦВД не от {low} до {high} мм рт. ст.";
        case ReasonCode::kDzdtMaxOutOfRange:
            return "(dZ/dt)max вне {low}–{high} Ом/с";
        case ReasonCode::kZ0Implausible:
            return "Z0 вне {low}–{high} Ом";
        case ReasonCode::kSvImplausible:
            return "УО вне {low}–{high} мл";
        case ReasonCode::kCoImplausible:
            return "СВ вне {low}–{high} л/мин";
    }
    return "";
}

// The points a beat may lack, in the order of the beat, and its reason for each.
const std::pair<BeatPoint, ReasonCode> kMissingPoints[] = {{BeatPoint::B, ReasonCode::kNoB},
                                                           {BeatPoint::C, ReasonCode::kNoC},
                                                           {BeatPoint::X, ReasonCode::kNoX}};

// Goes by the table above, so kNoQ does not count as a missing point here and keeps its own
// phrase.
bool isMissingPoint(const Reason& reason) {
    return std::any_of(std::begin(kMissingPoints), std::end(kMissingPoints),
                       [&](const auto& point) { return reason.code == point.second; });
}

}  // namespace

// The numbers come from the reason itself, not from the phrase, so a changed limit shows without a
// change of text.
std::string reasonText(const Reason& reason) {
    return withNumbers(russianOf(reason.code), reason,
                       [](double value) { return compactDecimalText(value, 6); });
}

// The letters follow the order of the table, the other reasons the order they come in. For kNoX, a
// PEP jump over 30 % and kNoB the text is "нет точек B, X; скачок PEP более 30 %".
std::string reasonsText(const std::vector<Reason>& reasons) {
    std::vector<std::string> letters;
    for (const auto& [point, code] : kMissingPoints) {
        // A code that occurs twice still gives one letter. `code` is copied into the capture under
        // its own name because C++17 does not let a lambda capture a structured binding directly.
        if (std::any_of(reasons.begin(), reasons.end(),
                        [code = code](const Reason& reason) { return reason.code == code; })) {
            letters.push_back(pointLetter(point));
        }
    }
    std::vector<std::string> parts;
    if (!letters.empty()) {
        // One missing point takes the singular, several the plural.
        parts.push_back((letters.size() == 1 ? "нет точки " : "нет точек ") +
                        joinedText(letters, ", "));
    }
    for (const Reason& reason : reasons) {
        if (!isMissingPoint(reason)) {
            parts.push_back(reasonText(reason));
        }
    }
    // Semicolons part the reasons, since commas already part the letters inside the first one.
    return joinedText(parts, "; ");
}

// The opening words are written even for an empty list, so this is meant for at least one mark.
std::string implausibleMarksText(const std::vector<Reason>& marks) {
    std::vector<std::string> said;
    for (const Reason& mark : marks) {
        said.push_back(reasonText(mark));
    }
    return "неправдоподобные результаты, проверьте калибровку: " + joinedText(said, "; ");
}

std::string beatReasonsText(const Beat& beat) {
    // The list of reasons decides, before `overruled` is looked at: a beat without reasons gives
    // an empty text even if the user accepted it.
    if (beat.reasons.empty()) {
        return {};
    }
    return reasonsText(beat.reasons) + (beat.overruled ? " — принят пользователем" : "");
}

}  // namespace examview
