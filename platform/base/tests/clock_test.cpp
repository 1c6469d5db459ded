/*
 * Checks calendar arithmetic and DOS time packing, and that a stopped test clock reaches child
 * processes.
 */
#include "base/clock.h"

#include "testing/child_process.h"
#include "testing/test.h"
#include "testing/test_clock.h"

namespace tamrel {
namespace {

TEST(ClockTest, CountsAcrossCenturiesAndLeapYears) {
    EXPECT_EQ((DateTime{1999, 12, 31, 23, 59, 59}.plusSeconds(1)), (DateTime{2000, 1, 1}));
    EXPECT_EQ((DateTime{2028, 2, 28}.plusSeconds(kSecondsPerDay)), (DateTime{2028, 2, 29}));
    EXPECT_FALSE((DateTime{2100, 2, 29}.isValid()));
    EXPECT_EQ((DateTime{1996, 7, 4}.dayOfWeek()), 4);
    // Year 1996 - 1980 = 16, month 7 and day 4 pack to 0x20E4; seconds are halved, so 31 is stored
    // as 15.
    EXPECT_EQ(DosTime::from({1996, 7, 4, 10, 20, 31}), (DosTime{0x20E4, 0x528F}));
    EXPECT_EQ(DosTime::from({1970, 5, 5}).toDateTime(), (DateTime{1980, 1, 1}));
}

TEST(ClockTest, AStoppedClockIsSharedBetweenProcesses) {
    const TestClock clock({2030, 1, 1});
    ChildProcess child([] {
        // Pauses before reading the clock, so the 15 minutes are added while the child already
        // runs.
        ChildProcess::pause();
        return Clock::localNow().minute;
    });
    ASSERT_TRUE(child.waitUntilPaused());
    clock.advanceMinutes(15);
    child.resume();
    EXPECT_EQ(child.wait(), 15);
}

}  // namespace
}  // namespace tamrel
