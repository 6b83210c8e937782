#pragma once

#include <string>
#include <vector>

#include "export/export_content.h"
#include "output/output_checks.h"
#include "output/staged_outputs.h"

namespace examview {

// A format of the export and the files it writes.
struct ExportFormat {
    const char* name;  // as messages name it: "EDF+", "WFDB", "CSV"
    // The files it writes for `path`: the EDF+ file; a WFDB record's .hea, .dat and .atr; a CSV
    // and its -markers.csv (only the CSV on standard output, "-").
    std::vector<std::string> (*filesOf)(const std::string& path);
    // Writes them: `files` as named, `staged` where each is written; returns its warnings.
    std::vector<std::string> (*write)(const ExportContent& content, StagedOutputs& outputs,
                                      const std::vector<std::string>& files,
                                      const std::vector<std::string>& staged);
};

// EDF+, WFDB and CSV, in the order they are written.
const std::vector<ExportFormat>& exportFormats();

// The files of the asked formats (`paths` as ExportFiles takes them), each with what asks for it:
// `sources[i]` for exportFormats()[i] ("--csv" for a CSV and its -markers.csv).
std::vector<NamedOutput> exportOutputs(const std::vector<std::string>& paths,
                                       const std::vector<std::string>& sources);

// What became of an export: the files put in place, the writers' warnings (what EDF+ cuts), and
// why a format that cannot hold the examination was left out ("EDF+ not written: ..."); the
// messages with the outputs' own names.
struct ExportWritten {
    std::vector<std::string> files;
    std::vector<std::string> warnings;
    std::vector<std::string> refused;
};

// The exports of one examination: `paths[i]` the path of exportFormats()[i], "" where that
// format is not asked for. Every file is staged when this is made (which throws for an output
// that StagedOutputs refuses), and put in place together by write().
class ExportFiles {
  public:
    ExportFiles(const InputFiles& inputs, const std::vector<std::string>& paths);

    // Writes every asked format of `content` that can hold it, then puts them in place. Throws
    // when the outputs cannot be written or put in place.
    ExportWritten write(const ExportContent& content);

  private:
    StagedOutputs m_outputs;
    std::vector<std::size_t> m_formats;              // the asked formats
    std::vector<std::vector<std::string>> m_files;   // their files
    std::vector<std::vector<std::string>> m_staged;  // where each is written
};

}  // namespace examview
