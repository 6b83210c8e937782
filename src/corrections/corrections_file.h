#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "corrections/corrections_json.h"
#include "output/output_checks.h"

namespace examview {

// `NAME.beats.json` beside `examination` (its last extension replaced: ivanov.dat gives
// ivanov.beats.json, a name without one gets the suffix appended).
std::string correctionsPathFor(const std::string& examination);

// Keeps each of `inputs` ("-", standard input, has no file) and the corrections file it has or
// would have beside it from the outputs of a run: "the output X is the input file", "... is the
// corrections file of e.dat".
void keepInputsAndCorrections(OutputChecks& checks, const std::vector<std::string>& inputs);

// The file as it was on disk when read or written, to tell whether someone else changed it since.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t sizeBytes = 0;
    long long modifiedNs = 0;

    bool operator==(const FileStamp& other) const;
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The file's stamp now (of a link to nothing, the link's), or empty when there is no file at
// `path`.
std::optional<FileStamp> stampOf(const std::string& path);

// A corrections file as read from disk, with its stamp (empty: there was no file).
struct LoadedCorrections : ParsedCorrections {
    std::optional<FileStamp> stamp;
};

// Reads the file at `path` (a pipe or a FIFO too, output/bounded_input.h): a missing file gives
// no corrections and no stamp; a link to nothing, a folder, a device, a file that cannot be read
// or is larger than kMaxCorrectionsBytes throws CorrectionsError, as does what parseCorrections
// refuses.
LoadedCorrections readCorrections(const std::string& path);

// Whether the file at `path` is no longer what `read` was: written, replaced, removed, or made
// by someone else where there was none.
bool changedOnDisk(const std::string& path, const std::optional<FileStamp>& read);

// Where a save keeps the file it replaces when asked to: `path` with ".bak" appended.
std::string backupPathFor(const std::string& path);

// Writes `corrections` to `path` as examtool writes its outputs: staged beside it and renamed
// over it when written in full, so an earlier file stays whole on any failure. `examination` is
// never the output, under any name. With `keepEarlier`, the file at `path` (one that could not be
// read, say) is moved first to backupPathFor(path), which must not be there yet. Throws
// OutputError with the system's reason. Returns the new file's stamp, for the next
// changedOnDisk.
FileStamp writeCorrections(const std::string& path, const Corrections& corrections,
                           const std::string& examination, bool keepEarlier = false);

}  // namespace examview
