#include "output/output_checks.h"

#include "output/output_error.h"

namespace examview {

void OutputChecks::keep(const std::string& path, const std::string& what) {
    if (path.empty() || path == "-") {
        return;
    }
    const FilePlace place = filePlace(path);
    m_places.emplace(place, what);
    if (place.file) {
        m_files.emplace(*place.file, what);
    }
}

const std::string* OutputChecks::keptAs(const FilePlace& place) const {
    if (const auto kept = m_places.find(place); kept != m_places.end()) {
        return &kept->second;
    }
    if (place.file) {
        if (const auto kept = m_files.find(*place.file); kept != m_files.end()) {
            return &kept->second;
        }
    }
    return nullptr;
}

void OutputChecks::check(const std::vector<NamedOutput>& outputs) const {
    std::vector<std::pair<FilePlace, const NamedOutput*>> earlier;
    for (const NamedOutput& output : outputs) {
        if (output.path.empty() || output.path == "-") {
            continue;
        }
        const FilePlace place = filePlace(output.path);
        if (const std::string* what = keptAs(place)) {
            throw OutputError("the output " + output.path + " is " + *what);
        }
        for (const auto& [other, named] : earlier) {
            if (place.isSameFile(other)) {
                throw OutputError("the output " + output.path + " of " + output.source +
                                  " is also the output of " + named->source);
            }
        }
        earlier.emplace_back(place, &output);
    }
}

}  // namespace examview
