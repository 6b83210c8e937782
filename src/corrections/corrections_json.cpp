// The text of a corrections file: parsed strictly, so that a file that is not ours, or not whole,
// is told as such rather than read as no corrections.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "beats/beat_analysis.h"
#include "beats/calibration_limits.h"
#include "beats/rate_range.h"
#include "corrections/corrections_json.h"
#include "exam/exam_record.h"

namespace examview {

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kFormat = "examview beat corrections";

// A corrections file nests three deep (the file, its beats, a beat); what an unknown key holds
// may nest further, up to this. Deeper text is refused as it is parsed, before it takes the
// memory of millions of levels.
constexpr int kMaxDepth = 64;

// Text that parses as JSON but is refused as it is parsed.
struct Refused {
    std::string why;
};

// The JSON of `text`, refusing nesting deeper than kMaxDepth and a key given twice in one object
// (which JSON leaves open, and which would otherwise keep the last of the two unsaid).
Json parseStrictly(std::string_view text) {
    std::vector<std::set<std::string>> keys;  // of each object open, the innermost last
    const Json::parser_callback_t check = [&](int depth, Json::parse_event_t event, Json& parsed) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kMaxDepth)
            throw Refused{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
        if (event == Json::parse_event_t::object_start)
            keys.emplace_back();
        else if (event == Json::parse_event_t::object_end)
            keys.pop_back();
        else if (event == Json::parse_event_t::key &&
                 !keys.back().insert(parsed.get<std::string>()).second)
            throw Refused{"the key \"" + parsed.get<std::string>() + "\" twice in one object"};
        return true;
    };
    return Json::parse(text.begin(), text.end(), check);
}

// A login name is bytes: one that is not UTF-8 is kept readable rather than refused.
template <typename AnyJson>
std::string dump(const AnyJson& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// `object` (the text of a JSON object) with `unknown` added at its end.
std::string withUnknown(std::string object, const UnknownKeys& unknown) {
    if (unknown.empty())
        return object;
    object.pop_back();  // the closing brace
    for (const auto& [key, value] : unknown)
        object += (object.size() > 1 ? "," : "") + dump(Json(key)) + ":" + value;
    return object + "}";
}

// Reads the values of one object of the file, naming each as `where.key` in its messages (the
// top object has no `where`).
class Fields {
  public:
    Fields(const Json& object, std::string where, const std::string& shownName,
           std::vector<std::string>& warnings)
        : m_object(object),
          m_where(std::move(where)),
          m_shownName(shownName),
          m_warnings(warnings) {}

    const Json* find(const char* key) {
        m_known.push_back(key);
        const auto at = m_object.find(key);
        return at == m_object.end() || at->is_null() ? nullptr : &*at;
    }

    const Json& need(const char* key) {
        const Json* value = find(key);
        if (!value)
            fail(key, "missing");
        return *value;
    }

    long long integer(const char* key, const Json& value, long long low, long long high) {
        if (!value.is_number_integer())
            fail(key, "not a whole number");
        // Unsigned values beyond the signed range are out of range as well.
        if (value.is_number_unsigned() && value.get<unsigned long long>() > 1ull << 62)
            fail(key, "outside " + std::to_string(low) + ".." + std::to_string(high));
        const long long number = value.get<long long>();
        if (number < low || number > high)
            fail(key, std::to_string(number) + " outside " + std::to_string(low) + ".." +
                          std::to_string(high));
        return number;
    }

    bool flag(const char* key) {
        const Json* value = find(key);
        if (value && !value->is_boolean())
            fail(key, "not true or false");
        return value && value->get<bool>();
    }

    std::string text(const char* key) {
        const Json* value = find(key);
        if (!value)
            return {};
        if (!value->is_string())
            fail(key, "not a text");
        return value->get<std::string>();
    }

    // Every key of the object that no find asked for, warned of and kept in `unknown`.
    void keepUnknown(UnknownKeys& unknown) const {
        for (const auto& item : m_object.items()) {
            if (std::find(m_known.begin(), m_known.end(), item.key()) != m_known.end())
                continue;
            m_warnings.push_back((m_where.empty() ? "" : m_where + ": ") + "unknown key \"" +
                                 item.key() + "\" ignored");
            unknown.emplace_back(item.key(), dump(item.value()));
        }
    }

    [[noreturn]] void fail(const std::string& key, const std::string& what) const {
        throw CorrectionsError(m_shownName + ": " + (m_where.empty() ? "" : m_where + ".") + key +
                               ": " + what);
    }

  private:
    const Json& m_object;
    std::string m_where;
    const std::string& m_shownName;
    std::vector<std::string>& m_warnings;
    std::vector<std::string> m_known;
};

template <typename Points>
void readPoints(Fields& fields, Points& points, long long low, long long high) {
    for (const BeatPoint which : kPlacedPoints) {
        const char* name = pointKey(which);
        if (const Json* value = fields.find(name))
            pointOf(points, which) = static_cast<int>(fields.integer(name, *value, low, high));
    }
}

// The calibration saved with the corrections: each value a number the command line would take.
SavedCalibration readCalibration(Fields& fields) {
    SavedCalibration calibration;
    for (const CalibrationField& field : kCalibrationFields) {
        const Json* value = fields.find(field.name);
        if (!value)
            continue;
        if (!value->is_number() || !isWithin(*field.limit, value->get<double>()))
            fields.fail(field.name, "not " + allowedText(*field.limit));
        calibration.*field.value = value->get<double>();
    }
    if (const Json* rule = fields.find("b_rule")) {
        calibration.bRule = rule->is_string() ? bRuleNamed(rule->get<std::string>()) : std::nullopt;
        if (!calibration.bRule)
            fields.fail("b_rule", "not one of the B rules: " + bRuleNamesText());
    }
    return calibration;
}

CorrectionStamp readStamp(Fields& fields) {
    CorrectionStamp stamp;
    stamp.user = fields.text("user");
    stamp.time = fields.text("time");
    return stamp;
}

BeatCorrection readBeat(const Json& json, std::size_t index, const std::string& shownName,
                        std::vector<std::string>& warnings) {
    const std::string where = "beats[" + std::to_string(index) + "]";
    if (!json.is_object())
        throw CorrectionsError(shownName + ": " + where + ": not an object");
    Fields fields(json, where, shownName, warnings);
    BeatCorrection beat;
    const char* r = pointKey(BeatPoint::R);
    beat.r = static_cast<int>(fields.integer(r, fields.need(r), 1, kSamplesPerChannel));
    if (const Json* moved = fields.find("r_moved"))
        beat.movedR = static_cast<int>(fields.integer("r_moved", *moved, 1, kSamplesPerChannel));
    readPoints(fields, beat, 1, kSamplesPerChannel);
    beat.setAside = fields.flag("set_aside");
    beat.accepted = fields.flag("accepted");
    beat.added = fields.flag("added");
    beat.removed = fields.flag("removed");
    if (beat.added && (beat.removed || beat.movedR))
        fields.fail(beat.removed ? "removed" : "r_moved",
                    "a beat the user added is removed or moved by its own r");
    beat.stamp = readStamp(fields);
    fields.keepUnknown(beat.unknown);
    return beat;
}

Corrections readTop(const Json& json, const std::string& shownName,
                    std::vector<std::string>& warnings) {
    const auto foreign = [&] {
        return CorrectionsError(shownName + ": not a corrections file (no \"format\": \"" +
                                kFormat + "\")");
    };
    if (!json.is_object())
        throw foreign();
    const auto format = json.find("format");
    if (format == json.end() || *format != kFormat)
        throw foreign();
    Fields fields(json, "", shownName, warnings);
    fields.find("format");
    const long long version = fields.integer("version", fields.need("version"), 1, 1ll << 40);
    if (version > kCorrectionsVersion)
        throw LaterVersionError(shownName + ": made by a later Examview (version " +
                                    std::to_string(version) + "); this one reads version " +
                                    std::to_string(kCorrectionsVersion),
                                version);

    Corrections corrections;
    const Json& rate = fields.need("rate_hz");
    if (!rate.is_number() || !kRateRange.contains(rate.get<double>()))
        fields.fail("rate_hz", kRateRange.message());
    corrections.rateHz = rate.get<double>();
    corrections.bRule = fields.text("b_rule");
    if (corrections.bRule.empty())
        fields.fail("b_rule", "missing or empty");

    if (const Json* beats = fields.find("beats")) {
        if (!beats->is_array())
            fields.fail("beats", "not a list");
        for (std::size_t i = 0; i < beats->size(); ++i) {
            BeatCorrection beat = readBeat((*beats)[i], i, shownName, warnings);
            if (findCorrection(corrections, beat.r))
                throw CorrectionsError(shownName + ": beats[" + std::to_string(i) +
                                       "]: the beat at R " + std::to_string(beat.r) +
                                       " is corrected twice");
            if (!beat.empty() || !beat.unknown.empty())
                correctionOf(corrections, beat.r) = std::move(beat);
        }
    }
    if (const Json* average = fields.find("average")) {
        if (!average->is_object())
            fields.fail("average", "not an object");
        Fields averageFields(*average, "average", shownName, warnings);
        readPoints(averageFields, corrections.average, -kSamplesPerChannel, kSamplesPerChannel);
        corrections.average.stamp = readStamp(averageFields);
        averageFields.keepUnknown(corrections.average.unknown);
    }
    if (const Json* calibration = fields.find("calibration")) {
        if (!calibration->is_object())
            fields.fail("calibration", "not an object");
        Fields calibrationFields(*calibration, "calibration", shownName, warnings);
        corrections.calibration = readCalibration(calibrationFields);
        calibrationFields.keepUnknown(corrections.calibrationUnknown);
    }
    fields.keepUnknown(corrections.unknown);
    return corrections;
}

template <typename Points>
void writePoints(OrderedJson& json, const Points& points) {
    for (const BeatPoint which : kPlacedPoints) {
        if (pointOf(points, which))
            json[pointKey(which)] = *pointOf(points, which);
    }
}

void writeStamp(OrderedJson& json, const CorrectionStamp& stamp) {
    json["user"] = stamp.user;
    json["time"] = stamp.time;
}

}  // namespace

ParsedCorrections parseCorrections(std::string_view text, const std::string& shownName) {
    if (text.size() > kMaxCorrectionsBytes)
        throw CorrectionsError(shownName + ": larger than the 16 MB a corrections file may hold");
    Json json;
    try {
        json = parseStrictly(text);
    } catch (const Refused& refused) {
        throw CorrectionsError(shownName + ": " + refused.why + ", not a corrections file");
    } catch (const Json::parse_error& error) {
        if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
            throw CorrectionsError(shownName + ": empty, not a corrections file");
        if (error.byte >= text.size())
            throw CorrectionsError(shownName +
                                   ": not valid JSON: ends before the text is complete");
        throw CorrectionsError(shownName + ": not valid JSON at byte " +
                               std::to_string(error.byte));
    } catch (const Json::out_of_range&) {
        // A number beyond what a double holds: the parser tells no place for it.
        throw CorrectionsError(shownName + ": not valid JSON: a number too large");
    }
    ParsedCorrections parsed;
    parsed.corrections = readTop(json, shownName, parsed.warnings);
    return parsed;
}

std::string correctionsText(const Corrections& corrections) {
    OrderedJson head;
    head["format"] = kFormat;
    head["version"] = kCorrectionsVersion;
    head["rate_hz"] = corrections.rateHz;
    head["b_rule"] = corrections.bRule;
    std::string text = dump(head);
    text.pop_back();  // the closing brace: the lists follow
    text += ",\n\"beats\":[";
    for (std::size_t i = 0; i < corrections.beats.size(); ++i) {
        const BeatCorrection& beat = corrections.beats[i];
        OrderedJson json;
        json[pointKey(BeatPoint::R)] = beat.r;
        if (beat.movedR)
            json["r_moved"] = *beat.movedR;
        writePoints(json, beat);
        json["set_aside"] = beat.setAside;
        // Written only when set, as a file of version 1 holds none of them.
        for (const auto& [key, set] : {std::pair{"accepted", beat.accepted},
                                       {"added", beat.added},
                                       {"removed", beat.removed}}) {
            if (set)
                json[key] = true;
        }
        writeStamp(json, beat.stamp);
        text += (i == 0 ? "\n" : ",\n") + withUnknown(dump(json), beat.unknown);
    }
    text += corrections.beats.empty() ? "]" : "\n]";
    const AverageCorrection& average = corrections.average;
    if (!average.empty() || !average.unknown.empty()) {
        OrderedJson json;
        writePoints(json, average);
        writeStamp(json, average.stamp);
        text += ",\n\"average\":" + withUnknown(dump(json), average.unknown);
    }
    if (!corrections.calibration.empty() || !corrections.calibrationUnknown.empty()) {
        OrderedJson json = OrderedJson::object();
        for (const CalibrationField& field : kCalibrationFields) {
            if (corrections.calibration.*field.value)
                json[field.name] = *(corrections.calibration.*field.value);
        }
        if (corrections.calibration.bRule)
            json["b_rule"] = nameOf(*corrections.calibration.bRule);
        text += ",\n\"calibration\":" + withUnknown(dump(json), corrections.calibrationUnknown);
    }
    for (const auto& [key, value] : corrections.unknown)
        text += ",\n" + dump(Json(key)) + ":" + value;
    return text + "}\n";
}

}  // namespace examview
