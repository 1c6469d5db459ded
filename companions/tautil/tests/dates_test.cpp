#include "tautil/dates.h"

#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel {
namespace {

using DatesTest = SiteTest;

TEST_F(DatesTest, FieldsTakeNothingButADateOrATime) {
    EXPECT_EQ(TaUtil_ParseDate(" 3/7/96 "), (CalendarDate{3, 7, 96}));
    EXPECT_EQ(TaUtil_ParseDate("3/7/96x"), std::nullopt);
    EXPECT_EQ(TaUtil_ParseTime("11:00PM"), (TimeOfDay{23, 0, 0}));
    EXPECT_EQ(TaUtil_ParseTime("11:00 tonight"), std::nullopt);
    EXPECT_EQ(TaUtil_FormatDate({}), "");
    EXPECT_EQ(TaUtil_FormatDateTime({96, 3, 7, 12, 0, 1}), "03/07/96 12:00:01PM");
}

TEST(DurationTest, IsNeverNegative) {
    const Timestamp from{99, 12, 31, 23, 59, 59};
    const Timestamp to{100, 3, 1, 1, 2, 2};
    EXPECT_EQ(TaUtil_DateTimeDuration(from, to), (Duration{60, 1, 2, 3}));
    EXPECT_EQ(TaUtil_DateTimeDuration(to, from), Duration{});
    EXPECT_EQ(TaUtil_DateTimeDuration({0, 1, 1}, {255, 1, 1}), (Duration{65535, 23, 59, 59}));
}

TEST(DurationTest, ParsesWhatTheLogShows) {
    EXPECT_EQ(TaUtil_ParseDuration("49:30:05"), (Duration{2, 1, 30, 5}));
    EXPECT_EQ(TaUtil_ParseDuration("2:01:30:05"), (Duration{2, 1, 30, 5}));
    EXPECT_EQ(TaUtil_ParseDuration("1:30"), (Duration{0, 1, 30, 0}));
    for (const char* text : {"", "1:", "-1:00", "1:2:3:4:5", "long"})
        EXPECT_EQ(TaUtil_ParseDuration(text), std::nullopt) << text;
}

TEST(ScheduleTest, StepsAndRounds) {
    const Timestamp wednesday{96, 1, 31, 23, 10, 20};
    EXPECT_EQ(TaUtil_DateTimeStepForward(wednesday, TimeUnit::kHour), (Timestamp{96, 2, 1, 0, 10, 20}));
    EXPECT_EQ(TaUtil_DateTimeStepForward(wednesday, TimeUnit::kMonth), (Timestamp{96, 2, 29, 23, 10, 20}));
    EXPECT_EQ(TaUtil_DateTimeStepForward(wednesday, TimeUnit::kMonth, -2),
              (Timestamp{95, 11, 30, 23, 10, 20}));
    EXPECT_EQ(TaUtil_DateTimeRound(wednesday, TimeUnit::kHour), (Timestamp{96, 1, 31, 23}));
    EXPECT_EQ(TaUtil_DateTimeRound(wednesday, TimeUnit::kWeek), (Timestamp{96, 1, 28}));
    EXPECT_EQ(TaUtil_DateTimeRound(wednesday, TimeUnit::kMonth), (Timestamp{96, 1, 1}));
}

TEST(ScheduleTest, FindsTheFirstOccurrenceAfterTheLastCompletion) {
    const Timestamp start{96, 1, 31, 8};
    const std::tuple<Frequency, Timestamp, Timestamp> cases[] = {
        {Frequency::kDaily, {96, 1, 1}, start},
        {Frequency::kDaily, start, {96, 2, 1, 8}},
        {Frequency::kHourly, {126, 6, 1, 10, 30}, {126, 6, 1, 11}},
        {Frequency::kBiweekly, {96, 2, 14, 8, 0, 1}, {96, 2, 28, 8}},
        {Frequency::kMonthly, {96, 2, 29, 7}, {96, 2, 29, 8}},
        {Frequency::kMonthly, {96, 2, 29, 9}, {96, 3, 31, 8}},
        {Frequency::kQuarterly, {96, 5, 1}, {96, 7, 31, 8}},
        {Frequency::kAnnually, {255, 6, 1}, {255, 12, 31, 23, 59, 59}},
        {Frequency::kOnce, {97, 1, 1}, start},
    };
    for (const auto& [frequency, last, next] : cases)
        EXPECT_EQ(TaUtil_NextOccurrence(frequency, start, last), next) << static_cast<int>(frequency);

    const TestClock clock({1996, 7, 4, 12, 0, 0});
    EXPECT_EQ(TaUtil_NextOccurrence(Frequency::kDaily, start), (Timestamp{96, 7, 5, 8}));
}

}  // namespace
}  // namespace tamrel
