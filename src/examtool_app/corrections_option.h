#pragma once

#include <CLI/CLI.hpp>
#include <string>

#include "corrections/corrected_beats.h"
#include "examtool_app/batch.h"

namespace examview {

// --corrections none|FILE: the corrections that beats, review and export follow. Without it each
// input follows NAME.beats.json beside it when there is one; "none" follows no file; FILE is
// followed by the one input there may then be.
class CorrectionsOption {
  public:
    void addTo(CLI::App& command);
    // Once the line is parsed: throws CLI::ValidationError for a FILE with more than one input.
    void check(const BatchOptions& batch) const;
    // The corrections file of --corrections FILE, "" for none or the one beside each input.
    std::string file() const { return m_choice == kNoCorrections ? std::string() : m_choice; }
    // The choice as a job takes it (FileOptions::corrections).
    const std::string& choice() const { return m_choice; }

  private:
    std::string m_choice;  // empty: beside each input
};

}  // namespace examview
