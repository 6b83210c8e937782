#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/corrections.h"
#include "output/output_checks.h"

namespace examview {

// The file of corrections beside an examination, `NAME.beats.json` for `NAME.dat`:
//
//     {"format": "examview beat corrections", "version": 1,
//      "rate_hz": 1000, "b_rule": "steep-onset",
//      "beats": [{"r": 1204, "b": 1262, "set_aside": false,
//                 "user": "anna", "time": "2026-12-25T04:20:00Z"}, ...],
//      "average": {"b": 58, "user": "anna", "time": "2026-12-25T04:21:13Z"},
//      "calibration": {"icg_gain": 0.0005, "z0": 25, "height": 182, "b_rule": "upstroke"}}
//
// A beat lists only its corrected points; "average" is absent when the averaged beat was not
// corrected, and its points are samples after R. "calibration" (version 2) holds the values set
// in the review window (SavedCalibration, with the calibration sheet's column names and the B
// rule as --b-rule names it; the top "b_rule" stays the rule the points were corrected for). The
// examination itself is never written.

// A corrections file that cannot be read or is not one: the message names the file and says
// what is wrong ("ivanov.beats.json: not valid JSON: ends before the text is complete").
class CorrectionsError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The version of the file this Examview reads and writes.
// Version 2 adds a beat's "r_moved", "accepted", "added" and "removed", and the top
// "calibration"; a file of version 1 is read as it stands.
constexpr int kCorrectionsVersion = 2;

// A corrections file of a later version: its fields may mean what this one cannot tell.
class LaterVersionError : public CorrectionsError {
  public:
    LaterVersionError(const std::string& message, long long version)
        : CorrectionsError(message), m_version(version) {}
    long long version() const { return m_version; }

  private:
    long long m_version;
};

// Larger files are refused unread: a real one holds some bytes per beat of a 7000-sample record.
constexpr std::size_t kMaxCorrectionsBytes = 16u << 20;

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

struct LoadedCorrections {
    Corrections corrections;
    std::optional<FileStamp> stamp;  // empty: there was no file
    // What the file holds that is not used (an unknown key), without the file's name.
    std::vector<std::string> warnings;
};

// Parses the text of a corrections file; `shownName` names it in messages. Throws
// CorrectionsError for text that is not JSON, is cut short, nests deeper than 64 levels, gives a
// key twice in one object, is JSON but not a corrections file, or holds a value out of its range
// (a point outside 1..7000, a rate outside 0.001..1e6 Hz, one R twice, a calibration value the
// command line refuses); LaterVersionError for a
// later version. Keys it does not know are kept in the corrections, each with a warning.
LoadedCorrections parseCorrections(std::string_view text, const std::string& shownName);

// Reads the file at `path` (a pipe or a FIFO too, output/bounded_input.h): a missing file gives
// no corrections and no stamp; a link to nothing, a folder, a device, a file that cannot be read
// or is larger than kMaxCorrectionsBytes throws CorrectionsError, as does what parseCorrections
// refuses.
LoadedCorrections readCorrections(const std::string& path);

// The file's bytes: one beat per line, in the order of R, ending in a newline.
std::string correctionsText(const Corrections& corrections);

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
