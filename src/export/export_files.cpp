#include "export/export_files.h"

#include <filesystem>
#include <stdexcept>

#include "export/csv_export.h"
#include "export/edf_export.h"
#include "export/export_error.h"
#include "export/wfdb_export.h"

namespace examview {

namespace {

std::vector<std::string> edfFiles(const std::string& path) {
    return {path};
}

std::vector<std::string> writeEdf(const ExportContent& content, StagedOutputs& outputs,
                                  const std::vector<std::string>&,
                                  const std::vector<std::string>& staged) {
    EdfExport edf = edfExport(content);
    outputs.write(staged[0], edf.bytes);
    return std::move(edf.cuts);
}

std::vector<std::string> wfdbFiles(const std::string& path) {
    return {path + ".hea", path + ".dat", path + ".atr"};
}

// The header names the record and its signal file as they are finally called.
std::vector<std::string> writeWfdb(const ExportContent& content, StagedOutputs& outputs,
                                   const std::vector<std::string>& files,
                                   const std::vector<std::string>& staged) {
    const std::string header = wfdbHeader(content, std::filesystem::path(files[0]).stem().string());
    outputs.write(staged[0], header);
    outputs.write(staged[1], wfdbSignals(content));
    outputs.write(staged[2], wfdbAnnotations(content));
    return {};
}

// With the samples on standard output, their markers have no name beside them.
std::vector<std::string> csvFiles(const std::string& path) {
    if (path == "-") {
        return {path};
    }
    return {path, markersCsvPath(path)};
}

std::vector<std::string> writeCsv(const ExportContent& content, StagedOutputs& outputs,
                                  const std::vector<std::string>&,
                                  const std::vector<std::string>& staged) {
    outputs.write(staged[0], csvSamples(content));
    if (staged.size() > 1) {
        outputs.write(staged[1], csvMarkers(content));
    }
    return {};
}

}  // namespace

const std::vector<ExportFormat>& exportFormats() {
    static const std::vector<ExportFormat> formats{
        {"EDF+", edfFiles, writeEdf}, {"WFDB", wfdbFiles, writeWfdb}, {"CSV", csvFiles, writeCsv}};
    return formats;
}

std::vector<NamedOutput> exportOutputs(const std::vector<std::string>& paths,
                                       const std::vector<std::string>& sources) {
    std::vector<NamedOutput> outputs;
    for (std::size_t format = 0; format < paths.size(); ++format) {
        if (!paths[format].empty()) {
            for (const std::string& file : exportFormats()[format].filesOf(paths[format])) {
                outputs.push_back({file, sources[format]});
            }
        }
    }
    return outputs;
}

ExportFiles::ExportFiles(const InputFiles& inputs, const std::vector<std::string>& paths)
    : m_outputs(inputs) {
    for (std::size_t format = 0; format < paths.size(); ++format) {
        if (paths[format].empty()) {
            continue;
        }
        m_formats.push_back(format);
        m_files.push_back(exportFormats()[format].filesOf(paths[format]));
        m_staged.emplace_back();
        for (const std::string& file : m_files.back()) {
            m_staged.back().push_back(m_outputs.stage(file));
        }
    }
}

// A format that cannot hold this examination is left out and said; the others are written.
ExportWritten ExportFiles::write(const ExportContent& content) {
    ExportWritten written;
    for (std::size_t i = 0; i < m_formats.size(); ++i) {
        const ExportFormat& format = exportFormats()[m_formats[i]];
        try {
            for (const std::string& warning :
                 format.write(content, m_outputs, m_files[i], m_staged[i])) {
                written.warnings.push_back(m_outputs.withFinalNames(warning));
            }
            written.files.insert(written.files.end(), m_files[i].begin(), m_files[i].end());
        } catch (const ExportError& error) {
            written.refused.push_back(std::string(format.name) +
                                      " not written: " + m_outputs.withFinalNames(error.what()));
            for (const std::string& file : m_staged[i]) {
                m_outputs.drop(file);
            }
        }
    }
    m_outputs.commit();
    return written;
}

}  // namespace examview
