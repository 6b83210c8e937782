#pragma once

#include <QWidget>
#include <optional>

namespace examview {

// The rate that examreview offers when it asks for one.
constexpr double kOfferedRateHz = 1000;

// Asks for the sampling rate of `fileName` (the record does not hold it), 0.001 Hz to 1 MHz with
// a decimal comma; none when the user cancels.
std::optional<double> askRateHz(QWidget* parent, const QString& fileName);

}  // namespace examview
