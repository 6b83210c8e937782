#pragma once

#include <optional>
#include <string>

#include "output/output_writes.h"
#include "output/staged_outputs.h"

namespace examview {

// A CSV that holds rows of every file of a batch: staged with its header, written as the files
// are handed on in their order, and put in place after the last file. Nothing when `path` is
// empty.
class CsvOutput {
  public:
    CsvOutput(const InputFiles& inputs, const std::string& path, const std::string& header);

    bool wanted() const { return m_file.has_value(); }
    // Writes rows; after a failure nothing more is written, and finish() throws why.
    void write(const std::string& rows);
    // Puts the file in place; throws the error that kept the rows from it.
    void finish();

  private:
    std::optional<StagedOutputs> m_outputs;
    std::optional<FileWriter> m_file;
    std::string m_error;
};

}  // namespace examview
