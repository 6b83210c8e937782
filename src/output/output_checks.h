#pragma once

#include <map>
#include <string>
#include <vector>

#include "output/file_identity.h"

namespace examview {

// An output of a command as given, and what asks for it, as messages name it ("--csv").
struct NamedOutput {
    std::string path;
    std::string source;
};

// What the outputs of a run may not be, told before anything is written: the files it keeps
// (its inputs, their corrections files, its sheets), and one another. Files are compared where
// they lead (FilePlace), whatever their spelling, and so is a name that no file has yet.
//
//     OutputChecks checks;
//     checks.keep("e.dat", "the input file");
//     checks.check({{"out.csv", "--csv"}, {"./out.csv", "--summary-csv"}});  // throws
class OutputChecks {
  public:
    // `what` completes "the output X is ...": "the input file", "the calibration sheet".
    void keep(const std::string& path, const std::string& what);

    // Throws an OutputError for the first output of the set that is a kept file ("the output X
    // is the input file") or the same file as one before it ("the output X of --summary-csv is
    // also the output of --csv"). Standard output ("-") is no file.
    void check(const std::vector<NamedOutput>& outputs) const;

  private:
    const std::string* keptAs(const FilePlace& place) const;

    std::map<FilePlace, std::string> m_places;
    std::map<FileIdentity, std::string> m_files;
};

}  // namespace examview
