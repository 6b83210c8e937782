/*
 * Registers --corrections and, once the number of inputs is known, turns the text of
 * correctionsChoiceError() into a validation error; an empty text means the choice is accepted.
 */
#include "examtool_app/corrections_option.h"

namespace examview {

void CorrectionsOption::addTo(CLI::App& command) {
    command.add_option("--corrections", m_choice,
                       "The corrected beat points to follow: a FILE (one input only), or none; "
                       "default NAME.beats.json beside each input when it is there");
}

void CorrectionsOption::check(const BatchOptions& batch) const {
    if (const std::string error = correctionsChoiceError(m_choice, batch.files.size());
        !error.empty())
        throw CLI::ValidationError(error);
}

}  // namespace examview
