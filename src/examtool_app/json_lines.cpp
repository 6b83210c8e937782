/*
 * Sends lines to standard output or to a staged file, and remembers the first write error until
 * finish() reports it.
 */
#include "examtool_app/json_lines.h"

#include <unistd.h>

namespace examview {

JsonLines::JsonLines(const BatchOptions& options, const InputFiles& inputs) {
    if (!options.output.empty() && options.output != "-") {
        m_outputs.emplace(inputs);
        m_file.emplace(m_outputs->stage(options.output), options.output);
    }
}

void JsonLines::write(const std::string& line) {
    if (!m_error.empty()) {
        return;
    }
    if (!m_file) {
        // writeAll() gives zero on success, else the error number that the message is made from.
        if (const int error = writeAll(STDOUT_FILENO, line)) {
            m_error = OutputError::cannotWriteStandardOutput(error).what();
        }
        return;
    }
    try {
        m_file->write(line);
    } catch (const std::exception& error) {
        m_error = error.what();
    }
}

std::string JsonLines::finish() {
    // After a failed write the staged file is not committed. Errors from close() or commit() are
    // thrown, not returned.
    if (m_file && m_error.empty()) {
        m_file->close();
        m_outputs->commit();
    }
    return m_error;
}

}  // namespace examview
