#pragma once

#include <string>

#include "export/edf_annotations.h"

namespace examview {

// Writes the annotation signals of `plan` into the EDF+ file that EDFlib wrote at `path` (EDFlib
// itself writes onsets to 100 us only), and with `unknownStart` EDF+'s form of an unknown start
// date, "Startdate X", into its recording field. Throws ExportError when the file is not laid
// out as planned or cannot be written.
void patchEdfFile(const std::string& path, const EdfAnnotationPlan& plan, bool unknownStart);

}  // namespace examview
