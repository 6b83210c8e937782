#include "options/calibration_options.h"

#include "beats/calibration_limits.h"
#include "beats/haemodynamics.h"
#include "numeric/number_text.h"
#include "options/number_option.h"
#include "options/tell_error.h"
#include "sheets/calibration_matching.h"

namespace examview {

namespace {

// A usage error, with the allowed values, for what no calibration can hold.
CLI::Validator within(const std::string& name, const CalibrationLimit& limit) {
    return CLI::Validator(
        [name, limit](std::string& text) -> std::string {
            const std::optional<double> value = numberFrom(text);
            if (!value || !isWithin(limit, *value)) {
                return outsideLimitText(name, limit, text);
            }
            return {};
        },
        allowedText(limit));
}

// The option that gives what `code` says is missing or wrong, or null.
const char* optionOf(ReasonCode code) {
    switch (code) {
        case ReasonCode::kNeedsIcgGain:
        case ReasonCode::kGainNotPositive:
        case ReasonCode::kDzdtMaxOutOfRange:
            return "--icg-gain";
        case ReasonCode::kNeedsZ0:
        case ReasonCode::kZ0OutOfRange:
        case ReasonCode::kZ0Implausible:
            return "--z0";
        case ReasonCode::kNeedsIcgGainAndZ0:
            return "--icg-gain, --z0";
        case ReasonCode::kRhoOutOfRange:
            return "--rho";
        case ReasonCode::kCvpTooHigh:
        case ReasonCode::kCvpOutOfRange:
            return "--cvp";
        default:
            return nullptr;
    }
}

}  // namespace

std::string commandLineText(const Reason& reason) {
    const char* option = optionOf(reason.code);
    return englishText(reason) + (option ? std::string(" (") + option + ")" : std::string());
}

void CalibrationOptions::addTo(CLI::App& command) {
    m_gainOption =
        addNumberOption(command, "--icg-gain", m_icgGain, "Ohm/s of dZ/dt per count of channel 2")
            ->check(within("--icg-gain", kIcgGainLimit));
    m_z0Option = addNumberOption(command, "--z0", m_z0Ohm,
                                 "Base impedance Z0, Ohm (10 to 60 is plausible; outside, the "
                                 "results are marked)")
                     ->check(within("--z0", kZ0Limit));
    m_rhoOption =
        addNumberOption(command, "--rho", m_calibration.rhoOhmCm, "Blood resistivity, Ohm cm")
            ->default_str(numberText(m_calibration.rhoOhmCm))
            ->check(within("--rho", kRhoLimit));
    m_cvpOption =
        addNumberOption(command, "--cvp", m_calibration.cvpMmHg, "Central venous pressure, mmHg")
            ->default_str(numberText(m_calibration.cvpMmHg))
            ->check(within("--cvp", kCvpLimit));
    command.add_option("--calibration", m_sheet,
                       "A CSV sheet, a row per examination: file and any of icg_gain, z0, rho, "
                       "cvp, height, weight, electrode_distance, rate, for that file in place of "
                       "the options and the header");
    command
        .add_option("--sheet-encoding", m_encodingName,
                    "The calibration sheet's text: utf-8, utf-16 or cp1251 (default: told by "
                    "its byte order mark, else utf-8 when it is valid UTF-8, else cp1251)")
        ->check(CLI::Validator(
            [](std::string& name) -> std::string {
                return sheetEncodingNamed(name) ? "" : "utf-8, utf-16 or cp1251, not " + name;
            },
            "utf-8|utf-16|cp1251"));
}

void CalibrationOptions::resolve(const std::vector<std::string>& files) {
    Calibration given = m_calibration;
    if (m_gainOption->count() > 0) {
        given.icgGainOhmPerSPerCount = m_icgGain;
    }
    if (m_z0Option->count() > 0) {
        given.z0Ohm = m_z0Ohm;
    }
    if (m_rhoOption->count() == 0) {
        given.origins.rho = ValueOrigin::Default;
    }
    if (m_cvpOption->count() == 0) {
        given.origins.cvp = ValueOrigin::Default;
    }
    m_given = given;
    m_perFile.assign(files.size(), given);
    m_files = files;
    m_rowOf.assign(files.size(), std::nullopt);
    if (m_sheet.empty()) {
        return;
    }
    std::vector<std::size_t> unused;
    try {
        m_rows = readCalibrationSheet(m_sheet, sheetEncoding());
        const std::vector<CalibrationRow>& rows = m_rows;
        m_rowOf = matchCalibrationRows(rows, files, m_sheet, unused);
        const std::vector<std::optional<std::size_t>>& rowOf = m_rowOf;
        if (const std::string text = unusedRowsText(rows, unused, m_sheet); !text.empty()) {
            tellError(text);
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (rowOf[i]) {
                m_perFile[i] = withRow(given, rows[*rowOf[i]]);
            }
            const Calibration& calibration = m_perFile[i];
            const bool gain = calibration.icgGainOhmPerSPerCount.has_value();
            const bool z0 = calibration.z0Ohm.has_value();
            if (!gain || !z0) {
                const std::string missing = !gain && !z0 ? "icg_gain and z0"
                                            : !gain      ? "icg_gain"
                                                         : "z0";
                tellError(files[i] + ": " +
                          (rowOf[i] ? "its row of " + m_sheet + " (line " +
                                          std::to_string(rows[*rowOf[i]].line) + ") gives"
                                    : "no row of " + m_sheet + " names it, which gives") +
                          " no " + missing + ": it has no stroke volume");
            }
        }
    } catch (const CalibrationSheetError& error) {
        throw CLI::ValidationError("--calibration", error.what());
    }
}

void CalibrationOptions::tellMissing() const {
    if (m_sheet.empty()) {
        if (const std::optional<Reason> missing = missingCalibration(m_given)) {
            tellError("warning: stroke volume not computed: " + commandLineText(*missing));
        }
    }
}

const Calibration& CalibrationOptions::forFile(std::size_t index) const {
    return m_perFile.at(index);
}

void CalibrationOptions::takeRate(const CLI::Option& rate, double rateHz) {
    m_rates.assign(m_files.size(), rateHz);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const std::optional<std::size_t> row = m_rowOf[i];
        if (row && m_rows[*row].rateHz) {
            m_rates[i] = *m_rows[*row].rateHz;
        } else if (rate.count() == 0) {
            std::string message = rate.get_name() + " is required";
            if (!m_sheet.empty()) {
                message += " unless the calibration sheet gives every input a rate: " +
                           (row ? "its row (line " + std::to_string(m_rows[*row].line) +
                                      ") gives " + m_files[i] + " none"
                                : "no row of it names " + m_files[i]);
            }
            throw CLI::RequiredError(message, CLI::ExitCodes::RequiredError);
        }
    }
}

double CalibrationOptions::rateOfFile(std::size_t index) const {
    return m_rates.at(index);
}

std::optional<double> CalibrationOptions::rateOfInput(const std::string& file) const {
    const std::optional<std::size_t> row = rowOfInput(m_rows, file, m_sheet);
    return row ? m_rows[*row].rateHz : std::nullopt;
}

Calibration CalibrationOptions::forInput(const std::string& file) const {
    const std::optional<std::size_t> row = rowOfInput(m_rows, file, m_sheet);
    return row ? withRow(m_given, m_rows[*row]) : m_given;
}

}  // namespace examview
