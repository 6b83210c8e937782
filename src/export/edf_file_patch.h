#pragma once

#include <array>
#include <string>

#include "examview/version.h"
#include "export/edf_annotations.h"
#include "export/edf_scaling.h"

namespace examview {

// The equipment subfield of the recording field: what wrote the file (EDF+ subfields hold no
// spaces).
inline const std::string kEdfEquipment = std::string("Examview_") + kVersion;

// What EDFlib cannot write itself: onsets finer than 100 us, the record's duration and the
// physical ends as exact decimals (it truncates the one and cuts the others to eight characters)
// and the unknown start date.
struct EdfPatch {
    const EdfAnnotationPlan& plan;
    std::array<EdfScaling, 3> scalings;
    bool unknownStart = false;  // EDF+'s "Startdate X" in the recording field
};

// Writes `patch` into the EDF+ file that EDFlib wrote at `path`. Throws ExportError when the file
// is not laid out as planned or cannot be written.
void patchEdfFile(const std::string& path, const EdfPatch& patch);

}  // namespace examview
