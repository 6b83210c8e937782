#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corrections/corrections.h"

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

struct ParsedCorrections {
    Corrections corrections;
    // What the file holds that is not used (an unknown key), without the file's name.
    std::vector<std::string> warnings;
};

// Parses the text of a corrections file; `shownName` names it in messages. Throws
// CorrectionsError for text that is not JSON, is cut short, nests deeper than 64 levels, gives a
// key twice in one object, is JSON but not a corrections file, or holds a value out of its range
// (a point outside 1..7000, a rate outside 0.001..1e6 Hz, one R twice, a calibration value the
// command line refuses); LaterVersionError for a
// later version. Keys it does not know are kept in the corrections, each with a warning.
ParsedCorrections parseCorrections(std::string_view text, const std::string& shownName);

// The file's bytes: one beat per line, in the order of R, ending in a newline.
std::string correctionsText(const Corrections& corrections);

}  // namespace examview
