#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "beats/calibration_sheet.h"

namespace examview {

// The impedance channel's calibration and the values besides the header that the haemodynamics
// take: --icg-gain, --z0, --rho, --cvp, and a calibration sheet (--calibration) whose rows stand
// for them, file by file. The gain and Z0 count only when given. A value no calibration can hold
// is a usage error.
class CalibrationOptions {
  public:
    // Adds the options to `command`.
    void addTo(CLI::App& command);
    // Once the command line is parsed (from the command's callback, where a CLI::Error is a usage
    // error): reads the sheet and matches its rows to `files` (a sheet that cannot be read or has a
    // wrong row is a usage error), and tells on stderr of each row that names no input and of
    // each input left without a gain or Z0 that the sheet could have given.
    void resolve(const std::vector<std::string>& files);
    // The calibration of input `index` (of the files given to addTo), once parsed.
    const Calibration& forFile(std::size_t index) const;
    // The calibration of `file`, one that the user opens after the command line was read: the
    // options, with what the sheet's row that names it gives.
    Calibration forInput(const std::string& file) const;
    // The sheet of --calibration, "" without one.
    const std::string& sheet() const { return m_sheet; }

  private:
    double m_icgGain = 0;
    double m_z0Ohm = 0;
    std::string m_sheet;
    CLI::Option* m_gainOption = nullptr;
    CLI::Option* m_z0Option = nullptr;
    Calibration m_calibration;
    Calibration m_given;  // the options, the sheet aside
    std::vector<CalibrationRow> m_rows;
    std::vector<Calibration> m_perFile;
};

// The warning for a file's line on stderr when results of `analysis` are implausible, or "".
std::string implausibleWarning(const BeatAnalysis& analysis);

}  // namespace examview
