#include "review/reason_texts.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "review/review_text.h"

namespace examview {

namespace {

const char* russianOf(ReasonCode code) {
    switch (code) {
        case ReasonCode::NoC:
            return "нет точки C";
        case ReasonCode::NoB:
            return "нет точки B";
        case ReasonCode::NoX:
            return "нет точки X";
        case ReasonCode::RecordEnds:
            return "обрезан концом записи";
        case ReasonCode::HrOutOfRange:
            return "ЧСС вне {low}–{high} уд/мин";
        case ReasonCode::LvetOutOfRange:
            return "LVET вне {low}–{high} мс";
        case ReasonCode::EctopicRr:
            return "скачок RR более {percent} %";
        case ReasonCode::PepJump:
            return "скачок PEP более {percent} %";
        case ReasonCode::LvetJump:
            return "скачок LVET более {percent} %";
        case ReasonCode::SetAside:
            return "исключён пользователем";
        case ReasonCode::CorrectionsContradict:
            return "исправления противоречат порядку точек";
        case ReasonCode::NoAcceptedBeat:
            return "нет принятых ударов";
        case ReasonCode::NeedsIcgGain:
            return "не задана калибровка dZ/dt";
        case ReasonCode::NeedsZ0:
            return "не задано Z0";
        case ReasonCode::NeedsIcgGainAndZ0:
            return "не заданы калибровка dZ/dt и Z0";
        case ReasonCode::GainNotPositive:
            return "калибровка dZ/dt не больше 0";
        case ReasonCode::PressuresSwapped:
            return "диастолическое давление не ниже систолического";
        case ReasonCode::DzdtNotPositive:
            return "(dZ/dt)max не больше 0";
        case ReasonCode::CvpTooHigh:
            return "ЦВД не ниже среднего АД";
        case ReasonCode::NoQ:
            return "нет начала зубца Q";
        case ReasonCode::ElectrodeDistanceOutOfRange:
            return "расстояние между электродами вне {low}–{high} см";
        case ReasonCode::HeightOutOfRange:
            return "рост вне {low}–{high} см";
        case ReasonCode::WeightOutOfRange:
            return "вес вне {low}–{high} кг";
        case ReasonCode::SystolicOutOfRange:
            return "систолическое давление вне {low}–{high} мм рт. ст.";
        case ReasonCode::DiastolicOutOfRange:
            return "диастолическое давление вне {low}–{high} мм рт. ст.";
        case ReasonCode::Z0OutOfRange:
            return "Z0 не больше {low} Ом";
        case ReasonCode::RhoOutOfRange:
            return "ρ не больше {low} Ом·см";
        case ReasonCode::CvpOutOfRange:
            return "ЦВД не от {low} до {high} мм рт. ст.";
        case ReasonCode::DzdtMaxOutOfRange:
            return "(dZ/dt)max вне {low}–{high} Ом/с";
        case ReasonCode::Z0Implausible:
            return "Z0 вне {low}–{high} Ом";
        case ReasonCode::SvImplausible:
            return "УО вне {low}–{high} мл";
        case ReasonCode::CoImplausible:
            return "СВ вне {low}–{high} л/мин";
    }
    return "";
}

// The points a beat may lack, in the order of the beat, and its reason for each.
const std::pair<const char*, ReasonCode> kMissingPoints[] = {
    {"B", ReasonCode::NoB}, {"C", ReasonCode::NoC}, {"X", ReasonCode::NoX}};

bool isMissingPoint(const Reason& reason) {
    return std::any_of(std::begin(kMissingPoints), std::end(kMissingPoints),
                       [&](const auto& point) { return reason.code == point.second; });
}

}  // namespace

std::string reasonText(const Reason& reason) {
    return withNumbers(russianOf(reason.code), reason,
                       [](double value) { return compactDecimalText(value, 6); });
}

std::string reasonsText(const std::vector<Reason>& reasons) {
    std::string points;
    std::string others;
    for (const auto& [point, code] : kMissingPoints) {
        if (std::any_of(reasons.begin(), reasons.end(),
                        [code = code](const Reason& reason) { return reason.code == code; })) {
            points += (points.empty() ? "" : ", ") + std::string(point);
        }
    }
    for (const Reason& reason : reasons) {
        if (!isMissingPoint(reason)) {
            others += "; " + reasonText(reason);
        }
    }
    if (points.empty()) {
        return others.empty() ? others : others.substr(2);
    }
    return (points.size() == 1 ? "нет точки " : "нет точек ") + points + others;
}

}  // namespace examview
