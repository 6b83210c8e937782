#include "review/reason_texts.h"

#include <algorithm>
#include <utility>

namespace examview {

namespace {

const std::pair<const char*, const char*> kReasons[] = {
    {"no C point", "нет точки C"},
    {"no B point", "нет точки B"},
    {"no X point", "нет точки X"},
    {"heart rate outside 30-240 /min", "ЧСС вне 30–240 уд/мин"},
    {"LVET outside 100-500 ms", "LVET вне 100–500 мс"},
    {"RR differs from the median RR by more than 20 %", "RR вне медианы ±20 %"},
    {"no accepted beat", "нет принятых ударов"},
    {"needs --icg-gain and --z0", "нужна калибровка: --icg-gain и --z0"},
    {"--icg-gain must be positive", "--icg-gain должен быть больше 0"},
    {"diastolic pressure not below systolic", "диастолическое давление не ниже систолического"},
    {"(dZ/dt)max not positive", "(dZ/dt)max не больше 0"},
    {"--cvp not below the mean arterial pressure", "--cvp не ниже среднего АД"},
};

// "<value> out of range": the values of the header and of the calibration.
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
    // The points in the order of the beat.
    for (const char* point : {"B", "C", "X"}) {
        if (std::find(reasons.begin(), reasons.end(), "no " + std::string(point) + " point") !=
            reasons.end()) {
            points += (points.empty() ? "" : ", ") + std::string(point);
        }
    }
    for (const std::string& reason : reasons) {
        if (!(reason.size() == 10 && reason.rfind("no ", 0) == 0 &&
              reason.compare(4, 6, " point") == 0)) {
            others += "; " + reasonText(reason);
        }
    }
    if (points.empty()) {
        return others.empty() ? others : others.substr(2);
    }
    return (points.size() == 1 ? "нет точки " : "нет точек ") + points + others;
}

}  // namespace examview
