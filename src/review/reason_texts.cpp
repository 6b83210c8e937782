#include "review/reason_texts.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "beats/beat_reasons.h"

namespace examview {

namespace {

const std::pair<const char*, const char*> kReasons[] = {
    {kReasonNoC, "нет точки C"},
    {kReasonNoB, "нет точки B"},
    {kReasonNoX, "нет точки X"},
    {kReasonRecordEnds, "обрезан концом записи"},
    {kReasonHeartRate, "ЧСС вне 30–240 уд/мин"},
    {kReasonLvet, "LVET вне 100–500 мс"},
    {kReasonEctopicRr, "скачок RR более 20 %"},
    {kReasonPepJump, "скачок PEP более 40 %"},
    {kReasonLvetJump, "скачок LVET более 25 %"},
    {kReasonSetAside, "исключён пользователем"},
    {kReasonCorrectionsContradict, "исправления противоречат порядку точек"},
    {kReasonNoAcceptedBeat, "нет принятых ударов"},
    {kReasonNeedsCalibration, "нужна калибровка: --icg-gain и --z0"},
    {kReasonGainNotPositive, "--icg-gain должен быть больше 0"},
    {kReasonPressuresSwapped, "диастолическое давление не ниже систолического"},
    {kReasonDzdtNotPositive, "(dZ/dt)max не больше 0"},
    {kReasonCvpTooHigh, "--cvp не ниже среднего АД"},
    {kReasonNeedsGain, "нужна калибровка: --icg-gain"},
    {kReasonNeedsZ0, "нужна калибровка: --z0"},
    {kReasonNoQ, "нет начала зубца Q"},
    {kImplausibleZ0, "Z0 вне 10–60 Ом"},
    {kImplausibleSv, "УО вне 20–250 мл"},
    {kImplausibleCo, "СВ вне 1–20 л/мин"},
};

// The points a beat may lack, in the order of the beat, and its reason for each.
const std::pair<const char*, const char*> kMissingPoints[] = {
    {"B", kReasonNoB}, {"C", kReasonNoC}, {"X", kReasonNoX}};

bool isMissingPoint(const std::string& reason) {
    return std::any_of(std::begin(kMissingPoints), std::end(kMissingPoints),
                       [&](const auto& point) { return reason == point.second; });
}

// "NAME out of range": the values of the header and of the calibration.
const std::pair<const char*, const char*> kValues[] = {
    {"electrode distance", "расстояние между электродами"},
    {"height", "рост"},
    {"weight", "вес"},
    {"systolic pressure", "систолическое давление"},
    {"diastolic pressure", "диастолическое давление"},
    {"--z0", "--z0"},
    {"--rho", "--rho"},
    {"--cvp", "--cvp"},
};

}  // namespace

std::string reasonText(const std::string& reason) {
    for (const auto& [known, text] : kReasons) {
        if (reason == known) {
            return text;
        }
    }
    for (const auto& [value, text] : kValues) {
        if (reason == std::string(value) + " out of range") {
            return std::string(text) + ": недопустимое значение";
        }
    }
    return reason;
}

std::string reasonsText(const std::vector<std::string>& reasons) {
    std::string points;
    std::string others;
    for (const auto& [point, reason] : kMissingPoints) {
        if (std::find(reasons.begin(), reasons.end(), reason) != reasons.end()) {
            points += (points.empty() ? "" : ", ") + std::string(point);
        }
    }
    for (const std::string& reason : reasons) {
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
