#include "python/beat_arguments.h"

#include <pybind11/stl.h>

#include "beats/calibration_limits.h"
#include "corrections/corrected_beats.h"
#include "exam/shown_text.h"
#include "python/file_names.h"

namespace py = pybind11;

namespace examview {

namespace {

struct BeatKeyword {
    const char* name;
    void (*set)(BeatArguments& options, const py::handle& value);
};

// A number of the calibration; what no calibration can hold is refused as examtool refuses it.
double numberWithin(const py::handle& value, const char* name, const CalibrationLimit& limit) {
    const double number = py::float_(py::reinterpret_borrow<py::object>(value));
    if (!isWithin(limit, number)) {
        throw py::value_error(outsideLimitText(name, limit, py::str(value)));
    }
    return number;
}

std::shared_ptr<PySheet> readSheet(const py::handle& path, const py::handle& encoding) {
    std::optional<SheetEncoding> chosen = SheetEncoding::Detect;
    if (!encoding.is_none()) {
        const std::string name = py::str(encoding);
        chosen = sheetEncodingNamed(name);
        if (!chosen) {
            throw py::value_error(
                "encoding must be None, \"utf-8\", \"utf-16\" or \"cp1251\", not " + name);
        }
    }
    const std::string text = fileNameOf(path);
    return std::make_shared<PySheet>(PySheet{text, readCalibrationSheet(text, *chosen)});
}

std::shared_ptr<const PySheet> sheetOf(const py::handle& value) {
    return py::isinstance<PySheet>(value) ? value.cast<std::shared_ptr<PySheet>>()
                                          : readSheet(value, py::none());
}

const BeatKeyword kBeatKeywords[] = {
    {"b_rule", [](BeatArguments& o, const py::handle& v) { o.beat.bRule = bRuleOf(v); }},
    {"icg_gain",
     [](BeatArguments& o, const py::handle& v) {
         o.calibration.icgGainOhmPerSPerCount = numberWithin(v, "icg_gain", kIcgGainLimit);
     }},
    {"z0", [](BeatArguments& o,
              const py::handle& v) { o.calibration.z0Ohm = numberWithin(v, "z0", kZ0Limit); }},
    {"rho",
     [](BeatArguments& o, const py::handle& v) {
         o.calibration.rhoOhmCm = numberWithin(v, "rho", kRhoLimit);
         o.calibration.origins.rho = ValueOrigin::Given;
     }},
    {"cvp",
     [](BeatArguments& o, const py::handle& v) {
         o.calibration.cvpMmHg = numberWithin(v, "cvp", kCvpLimit);
         o.calibration.origins.cvp = ValueOrigin::Given;
     }},
    {"calibration", [](BeatArguments& o, const py::handle& v) { o.sheet = sheetOf(v); }},
    {"corrections",
     [](BeatArguments& o, const py::handle& v) { o.corrections = correctionsChoiceOf(v); }},
};

}  // namespace

std::optional<std::size_t> BeatArguments::rowFor(const std::string& file) const {
    return sheet ? rowOfInput(sheet->rows, file, sheet->path) : std::nullopt;
}

Calibration BeatArguments::calibrationWith(std::optional<std::size_t> row) const {
    return row ? withRow(calibration, sheet->rows[*row]) : calibration;
}

double BeatArguments::rateWith(std::optional<std::size_t> row, std::optional<double> given,
                               const std::string& file) const {
    if (row && sheet->rows[*row].rateHz) {
        return *sheet->rows[*row].rateHz;
    }
    if (!given) {
        std::string message = "rate is required";
        if (sheet) {
            message += " unless the calibration sheet gives every examination a rate: " +
                       (row ? "its row (line " + std::to_string(sheet->rows[*row].line) +
                                  ") gives " + file + " none"
                            : "no row of it names " + file);
        }
        throw py::value_error(message);
    }
    return *given;
}

std::optional<double> rateOf(const py::handle& rate) {
    if (rate.is_none()) {
        return std::nullopt;
    }
    if (py::isinstance<py::str>(rate) || py::isinstance<py::bytes>(rate) ||
        PyNumber_Check(rate.ptr()) == 0) {
        throw py::type_error("rate must be a number of Hz or None, not " +
                             std::string(py::str(py::type::handle_of(rate).attr("__name__"))));
    }
    return py::float_(py::reinterpret_borrow<py::object>(rate));
}

BeatArguments beatArgumentsOf(const py::dict& keywords) {
    BeatArguments options;
    // Until the call gives them.
    options.calibration.origins.rho = ValueOrigin::Default;
    options.calibration.origins.cvp = ValueOrigin::Default;
    for (const auto& [key, value] : keywords) {
        const std::string name = py::str(key);
        const BeatKeyword* keyword = nullptr;
        for (const BeatKeyword& known : kBeatKeywords) {
            if (name == known.name) {
                keyword = &known;
            }
        }
        if (keyword == nullptr) {
            throw py::type_error("beats() got an unexpected keyword argument '" + name + "'");
        }
        if (!value.is_none()) {
            keyword->set(options, value);
        }
    }
    return options;
}

BRule bRuleOf(const py::handle& name) {
    const std::string text = py::str(name);
    if (const std::optional<BRule> rule = bRuleNamed(text)) {
        return *rule;
    }
    throw py::value_error(unknownBRuleText(text));
}

std::string correctionsChoiceOf(const py::handle& value) {
    if (value.is_none()) {
        return {};
    }
    if (py::isinstance<py::bool_>(value)) {
        if (value.cast<bool>()) {
            throw py::value_error("corrections must be None, \"none\", False or a file's path");
        }
        return kNoCorrections;
    }
    const std::string choice = fileNameOf(value);
    if (choice.empty()) {
        throw py::value_error("corrections must be None, \"none\", False or a file's path");
    }
    return choice;
}

void bindCalibrationSheet(py::module_& module) {
    py::class_<PySheet, std::shared_ptr<PySheet>>(
        module, "CalibrationSheet",
        "A calibration sheet (CSV, a row per examination) as `examtool beats --calibration` "
        "reads it, read once for the files of many calls: calibration= takes it or the sheet's "
        "path. encoding: None to tell it by the bytes, or as --sheet-encoding takes it")
        .def(py::init(&readSheet), py::arg("path"), py::arg("encoding") = py::none())
        .def_readonly("path", &PySheet::path)
        .def(
            "unused_warning",
            [](const PySheet& self, const std::vector<std::size_t>& used) {
                std::vector<bool> isUsed(self.rows.size(), false);
                for (const std::size_t r : used) {
                    isUsed.at(r) = true;
                }
                std::vector<std::size_t> unused;
                for (std::size_t r = 0; r < self.rows.size(); ++r) {
                    if (!isUsed[r]) {
                        unused.push_back(r);
                    }
                }
                return unusedRowsText(self.rows, unused, self.path);
            },
            py::arg("used"),
            "What examtool tells on stderr of the rows that name no input, the rows `used` "
            "(indices) aside; \"\" when every row is used")
        .def("__len__", [](const PySheet& self) { return self.rows.size(); })
        .def("__repr__", [](const PySheet& self) {
            return "<examview.CalibrationSheet " + withInvalidUtf8Escaped(self.path) + ": " +
                   std::to_string(self.rows.size()) + " rows>";
        });
}

}  // namespace examview
