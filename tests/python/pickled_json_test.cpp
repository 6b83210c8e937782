// The pickles of the module's values, made without Python, read back by the Python the module is
// built for: each value as json.loads makes it, and texts kept in a thread's memo shared.

#include "python/pickled_json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace examview {
namespace {

// What Python prints of each value of the list that `pickle` holds, a line each, then whether
// the texts of `shared` are one object: "same" or "apart".
std::string readBack(const std::string& pickle, const std::string& shared = "") {
    testing::TempFolder temp;
    const std::string path = temp.path("values.pickle");
    std::ofstream(path, std::ios::binary) << pickle;
    const std::string command = std::string(EXAMVIEW_PYTHON) +
                                " -c 'import pickle, sys\n"
                                "values = pickle.load(open(sys.argv[1], \"rb\"))\n"
                                "for value in values: print(ascii(value))\n"
                                "if len(sys.argv) > 2: print(\"same\" if eval(sys.argv[2]) "
                                "else \"apart\")' " +
                                path + (shared.empty() ? "" : " '" + shared + "'");
    std::string printed;
    FILE* python = ::popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, python)) > 0;) {
        printed.append(buffer, n);
    }
    EXPECT_EQ(::pclose(python), 0) << printed;
    return printed;
}

TEST(PickledJsonTest, EachValueIsWhatJsonLoadsMakesOfItsText) {
    using Json = nlohmann::ordered_json;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Json value;
        const char* python;
    } cases[] = {
        {nullptr, "None"},
        {true, "True"},
        {false, "False"},
        {7, "7"},
        // The edges of the 4-byte integer and of the 8 bytes beyond it.
        {std::numeric_limits<std::int32_t>::min(), "-2147483648"},
        {std::numeric_limits<std::int32_t>::max(), "2147483647"},
        {2147483648LL, "2147483648"},
        {-2147483649LL, "-2147483649"},
        {std::numeric_limits<long long>::min(), "-9223372036854775808"},
        {std::numeric_limits<long long>::max(), "9223372036854775807"},
        {Json::parse("9223372036854775808"), "9223372036854775808"},
        {std::numeric_limits<unsigned long long>::max(), "18446744073709551615"},
        {1.5, "1.5"},
        {-0.0, "-0.0"},
        {1e308, "1e+308"},
        {5e-324, "5e-324"},
        // A number that is not finite is null in the JSON, None here.
        {nan, "None"},
        {-infinity, "None"},
        {"", "''"},
        {"жизнь \"и\" 'смерть' \\",
         "'\\u0436\\u0438\\u0437\\u043d\\u044c \"\\u0438\" "
         "\\'\\u0441\\u043c\\u0435\\u0440\\u0442\\u044c\\' \\\\'"},
        {Json::array(), "[]"},
        {Json::object(), "{}"},
        {Json::parse(R"([1, [2, {}], {"z": null, "a": [true]}])"),
         "[1, [2, {}], {'z': None, 'a': [True]}]"},
    };
    std::vector<std::string> pushed;
    std::string expected;
    for (const auto& one : cases) {
        pushed.emplace_back();
        appendPickled(pushed.back(), one.value.dump());
        expected += std::string(one.python) + "\n";
    }
    std::vector<const std::string*> values;
    for (const std::string& one : pushed) {
        values.push_back(&one);
    }
    EXPECT_EQ(readBack(pickledList(values)), expected);
    EXPECT_EQ(readBack(pickledList({})), "");
}

TEST(PickledJsonTest, TextsKeptInAThreadsMemoAreSharedByItsLaterValues) {
    const std::string summary = R"({"reason": "no ICG gain given"})";
    PickleMemo first(0, 4);
    PickleMemo second(4, 1);  // room for the key only
    std::string one, two, three;
    appendPickled(one, summary, &first);
    appendPickled(two, summary, &second);
    appendPickled(three, summary, &first);
    const std::string pickle = pickledList({&one, &two, &three});
    const std::string each = "{'reason': 'no ICG gain given'}\n";
    EXPECT_EQ(readBack(pickle, "values[0][\"reason\"] is values[2][\"reason\"]"),
              each + each + each + "same\n");
    // The second memo had no room for the text: its own object.
    EXPECT_EQ(readBack(pickle, "values[1][\"reason\"] is values[0][\"reason\"]"),
              each + each + each + "apart\n");
}

// The members of a line's top object, in the order asked for, the rest passed over; a key the
// object does not hold is None, and keys out of the text's order are refused, as the memo keeps
// its texts in the order they are pushed.
TEST(PickledJsonTest, MembersOfTheTopObjectArePushedInTheirOrder) {
    const std::string line =
        R"({"file": "a.dat", "average": {"icg": [1, 2, 3]}, "summary": {"beats": 7, "sd": []},)"
        R"( "calibration": {"z0_ohm": 25.5, "b_rule": null}})";
    std::string both;
    appendPickledMembers(both, line, {"summary", "calibration"});
    std::string missing;
    appendPickledMembers(missing, "{}", {"summary", "calibration"});
    EXPECT_EQ(readBack(pickledList({&both, &missing})),
              "{'beats': 7, 'sd': []}\n{'z0_ohm': 25.5, 'b_rule': None}\nNone\nNone\n");
    std::string refused;
    EXPECT_THROW(appendPickledMembers(refused, line, {"calibration", "summary"}), std::logic_error);
}

}  // namespace
}  // namespace examview
