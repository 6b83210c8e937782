#include "reactivity/reactivity_json.h"

#include <gtest/gtest.h>

#include "reactivity/reactivity_values.h"

namespace examview {
namespace {

// The names of a sheet are outside text: in the JSON a quote and a control character are
// escaped, and a byte that is not part of valid UTF-8 is \xNN, as every other output shows it,
// in a value and in a key (the changes across persons, by person).
TEST(ReactivityJsonTest, NamesAreEscapedAsEveryOutputShowsThem) {
    const std::string person = "p\"1\t\xff";
    ReactivityResult result;
    result.baseline = "rest";
    result.files = {"a\xfe.dat"};
    ConditionPool pool;
    pool.condition = "rest";
    pool.files = {0};
    pool.values.resize(reactivityValues().size());
    result.persons.push_back({person, {pool}, {}});
    AcrossCondition across{"task", std::vector<AcrossValue>(reactivityValues().size())};
    across.values[0].persons = {person};
    across.values[0].changes = {1.5};
    result.across.push_back(across);

    const std::string json = reactivityJsonLines(result);
    EXPECT_NE(json.find(R"({"person":"p\"1\t\\xff","baseline":"rest",)"), std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("files":["a\\xfe.dat"],)"), std::string::npos) << json;
    EXPECT_NE(json.find(R"("changes":{"p\"1\t\\xff":1.5},)"), std::string::npos) << json;
    EXPECT_EQ(json.find("\xEF\xBF\xBD"), std::string::npos) << "a byte replaced, not shown";
}

}  // namespace
}  // namespace examview
