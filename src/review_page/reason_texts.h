#pragma once

#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/beat_reasons.h"

namespace examview {

// A reason of the beat analysis (why a beat is rejected, why a value is missing or implausible)
// as the review page and the window write it, in Russian, in words and with no option's name.
std::string reasonText(const Reason& reason);

// A beat's reasons one after another, the points it lacks named together: "нет точек C, B, X".
std::string reasonsText(const std::vector<Reason>& reasons);

// The implausible marks of an analysis in one warning, as the review window tells them:
// "неправдоподобные результаты, проверьте калибровку: УО вне 20–250 мл; СВ вне 1–20 л/мин".
std::string implausibleMarksText(const std::vector<Reason>& marks);

// Why a beat is rejected, or why the analysis would reject the beat the user accepted (marked so:
// "нет точки B — принят пользователем"); "" for a beat the analysis accepts.
std::string beatReasonsText(const Beat& beat);

}  // namespace examview
