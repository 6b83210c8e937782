#pragma once

#include <optional>
#include <string>

#include "examtool_app/batch.h"
#include "output/output_writes.h"
#include "output/staged_outputs.h"

namespace examview {

// Where a command's JSON lines go: standard output as they come, each line in one write, or the
// file of -o, put in place when every line is in it.
class JsonLines {
  public:
    JsonLines(const BatchOptions& options, const InputFiles& inputs);

    // Writes one line. After a failure nothing more is written; finish() tells why.
    void write(const std::string& line);

    // Puts the file in place; returns the error that kept the lines from their output, or "".
    std::string finish();

  private:
    std::optional<StagedOutputs> m_outputs;
    std::optional<FileWriter> m_file;
    std::string m_error;
};

}  // namespace examview
