#include "reactivity/t_intervals.h"

#include <gtest/gtest.h>

#include "reactivity/reactivity_changes.h"
#include "reactivity/reactivity_values.h"
#include "reactivity/student_t.h"

namespace examview {
namespace {

// The 97.5 % points of Student's t as the tables print them (Fisher and Yates), and the normal
// distribution's 1.959964 for a very large sample.
TEST(StudentTTest, QuantilesAreTheTablesOnes) {
    const struct {
        double df;
        double t;
    } table[] = {{1, 12.7062047}, {2, 4.3026527},  {3, 3.1824463},  {4, 2.7764451},
                 {9, 2.2621572},  {30, 2.0422725}, {1e7, 1.9599640}};
    for (const auto& row : table) {
        EXPECT_NEAR(studentTQuantile(0.975, row.df), row.t, 1e-6) << row.df;
        EXPECT_NEAR(studentTQuantile(0.025, row.df), -row.t, 1e-6) << row.df;
    }
    // Between two whole degrees of freedom, as Welch's approximation gives them, the quantile
    // lies between theirs.
    const double between = studentTQuantile(0.975, 2.5);
    EXPECT_LT(between, 4.3026527);
    EXPECT_GT(between, 3.1824463);
    EXPECT_NEAR(studentTQuantile(0.5, 3), 0.0, 1e-9);
}

// By hand: a = {1, 2, 3}, b = {4, 5, 6}: both variances 1, the standard error sqrt(1/3 + 1/3)
// = 0.816497, Welch's degrees of freedom (2/3)² / (2 (1/3)² / 2) = 4, t = 2.776445: -3 ± 2.266958.
TEST(WelchIntervalTest, MatchesTheHandComputation) {
    const std::optional<TInterval> equal = welchInterval({1, 2, 3}, {4, 5, 6});
    ASSERT_TRUE(equal);
    EXPECT_NEAR(equal->low, -5.266958, 1e-6);
    EXPECT_NEAR(equal->high, -0.733042, 1e-6);
    EXPECT_NEAR(*equal->degreesOfFreedom, 4.0, 1e-12);
    // Unequal spreads and sizes: a = {1, 2, 3, 4} (variance 5/3), b = {2, 4} (variance 2):
    // se² = 5/12 + 1 = 17/12, df = (17/12)² / ((5/12)² / 3 + 1² / 1) = 1.897155.
    const std::optional<TInterval> unequal = welchInterval({1, 2, 3, 4}, {2, 4});
    ASSERT_TRUE(unequal);
    EXPECT_NEAR(*unequal->degreesOfFreedom, 1.897155, 1e-6);
    EXPECT_NEAR((unequal->low + unequal->high) / 2, -0.5, 1e-12);
}

TEST(WelchIntervalTest, NeedsTwoValuesOnEachSide) {
    EXPECT_FALSE(welchInterval({1}, {4, 5, 6}));
    EXPECT_FALSE(welchInterval({1, 2}, {4}));
    EXPECT_TRUE(welchInterval({1, 2}, {4, 5}));
    // Values that do not spread: the interval is the difference itself, without degrees.
    const std::optional<TInterval> still = welchInterval({2, 2}, {5, 5, 5});
    ASSERT_TRUE(still);
    EXPECT_EQ(still->low, -3.0);
    EXPECT_EQ(still->high, -3.0);
    EXPECT_FALSE(still->degreesOfFreedom);
}

// By hand: {-2, -4, -6}: mean -4, SD 2, se 2 / sqrt(3), t(2) = 4.302653: -4 ± 4.968275.
TEST(MeanIntervalTest, MatchesTheHandComputation) {
    const std::optional<TInterval> interval = meanInterval({-2, -4, -6});
    ASSERT_TRUE(interval);
    EXPECT_NEAR(interval->low, -8.968275, 1e-6);
    EXPECT_NEAR(interval->high, 0.968275, 1e-6);
    EXPECT_EQ(*interval->degreesOfFreedom, 2.0);
    EXPECT_FALSE(meanInterval({-2}));
}

// Files of unequal numbers of beats: the pooled means 100 and 80 (a change of -20) beside file
// means {90, 92} and {79, 81} (a difference of -11). Welch's half-width by hand: both variances
// 2 / 2 = 1, se sqrt(2), 2 degrees of freedom, t(2) = 4.302653: 6.084870. The interval stands
// around the change it is shown with, -20, not around -11, which would leave -20 outside it.
TEST(ValueChangeTest, TheIntervalHoldsTheChangeOfThePooledMeans) {
    auto poolOf = [](double pooledMean, std::vector<double> fileMeans) {
        ConditionPool pool;
        PooledValue value;
        value.mean = pooledMean;
        value.fileMeans = std::move(fileMeans);
        pool.values.assign(reactivityValues().size(), value);
        return pool;
    };
    const ConditionChange changed = changeFrom(poolOf(100, {90, 92}), poolOf(80, {79, 81}));
    const ValueChange& first = changed.values.front();
    ASSERT_TRUE(first.interval);
    EXPECT_EQ(*first.change, -20.0);
    EXPECT_NEAR(first.interval->low, -26.084870, 1e-6);
    EXPECT_NEAR(first.interval->high, -13.915130, 1e-6);
}

}  // namespace
}  // namespace examview
