#pragma once

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <vector>

#include "beats/beat_analysis.h"
#include "sheets/calibration_sheet.h"
#include "sheets/sheet_text.h"

namespace examview {

// The impedance channel's calibration and the values besides the header that the haemodynamics
// take: --icg-gain, --z0, --rho, --cvp, and a calibration sheet (--calibration, read as
// --sheet-encoding says) whose rows stand for them and for the rate, file by file. The gain and
// Z0 count only when given. A value no calibration can hold is a usage error.
class CalibrationOptions {
  public:
    // Adds the options to `command`.
    void addTo(CLI::App& command);
    // Once the command line is parsed (from the command's callback, where a CLI::Error is a usage
    // error): reads the sheet and matches its rows to `files` (a sheet that cannot be read or has a
    // wrong row is a usage error), and tells on stderr of the rows that name no input and of
    // each input left without a gain or Z0 that the sheet could have given.
    void resolve(const std::vector<std::string>& files);
    // After resolve, for a command that needs the rate of each input: `rate` is the --rate
    // option, which holds `rateHz`, and required (a usage error) unless the sheet gives every
    // input its rate.
    void takeRate(const CLI::Option& rate, double rateHz);
    // Tells on stderr, once, what the options lack for a stroke volume when no sheet was given
    // (with a sheet, resolve tells it file by file).
    void tellMissing() const;
    // The calibration of input `index` (of the files given to addTo), once parsed.
    const Calibration& forFile(std::size_t index) const;
    // The rate of input `index`, once taken: its row's, else --rate.
    double rateOfFile(std::size_t index) const;
    // The calibration of `file`, one that the user opens after the command line was read: the
    // options, with what the sheet's row that names it gives.
    Calibration forInput(const std::string& file) const;
    // The rate that the sheet's row that names `file` gives, if it does.
    std::optional<double> rateOfInput(const std::string& file) const;
    // The sheet of --calibration, "" without one.
    const std::string& sheet() const { return m_sheet; }
    // The encoding of --sheet-encoding, Detect without it.
    SheetEncoding sheetEncoding() const {
        return sheetEncodingNamed(m_encodingName).value_or(SheetEncoding::Detect);
    }

  private:
    double m_icgGain = 0;
    double m_z0Ohm = 0;
    std::string m_sheet;
    std::string m_encodingName;  // --sheet-encoding, "" to tell it by the bytes
    CLI::Option* m_gainOption = nullptr;
    CLI::Option* m_z0Option = nullptr;
    CLI::Option* m_rhoOption = nullptr;
    CLI::Option* m_cvpOption = nullptr;
    Calibration m_calibration;
    Calibration m_given;  // the options, the sheet aside
    std::vector<CalibrationRow> m_rows;
    std::vector<Calibration> m_perFile;
    std::vector<std::string> m_files;
    std::vector<std::optional<std::size_t>> m_rowOf;  // each file's row of m_rows
    std::vector<double> m_rates;
};

// A reason as the command line says it: the English text, with the option that would change it
// in parentheses: "no ICG gain given (--icg-gain)".
std::string commandLineText(const Reason& reason);

}  // namespace examview
