/*
 * Stages a CSV, appends rows to it and commits it at the end; without a path every step does
 * nothing.
 */
#include "examtool_app/csv_output.h"

#include <stdexcept>

namespace examview {

CsvOutput::CsvOutput(const InputFiles& inputs, const std::string& path, const std::string& header) {
    if (path.empty()) {
        return;
    }
    m_outputs.emplace(inputs);
    const std::string staged = m_outputs->stage(path);
    m_file.emplace(staged, m_outputs->withFinalNames(staged));
    m_file->write(header);
}

void CsvOutput::write(const std::string& rows) {
    if (!m_file || !m_error.empty()) {
        return;
    }
    try {
        m_file->write(rows);
    } catch (const std::exception& e) {
        // Kept instead of thrown, so the batch goes on with its other outputs.
        m_error = e.what();
    }
}

void CsvOutput::finish() {
    if (!m_error.empty()) {
        throw std::runtime_error(m_error);
    }
    if (m_file) {
        // Closed before the commit: if closing throws, the file is not put in place.
        m_file->close();
        m_outputs->commit();
    }
}

}  // namespace examview
