#include "export/export_content.h"

#include <algorithm>

namespace examview {

std::array<ExportChannel, 3> defaultExportChannels() {
    return {ExportChannel{"Channel 1", "", {1, 0}}, ExportChannel{"Channel 2", "", {1, 0}},
            ExportChannel{"Channel 3", "", {1, 0}}};
}

void sortAnnotations(std::vector<ExportAnnotation>& annotations) {
    std::stable_sort(
        annotations.begin(), annotations.end(),
        [](const ExportAnnotation& a, const ExportAnnotation& b) { return a.sample < b.sample; });
}

}  // namespace examview
