#include "queue_fixture.h"

namespace tamrel {
namespace {

using DueJobsTest = QueueTest;

TEST_F(DueJobsTest, OffersHighFirstAndACompletedJobNoMore) {
    addJob("low", JobPriority::kLow);
    const TDQ_JOB high = addJob("high", JobPriority::kHigh);
    EXPECT_EQ(due(), (Texts{"high", "low"}));
    log(high, LogType::kJobComplete);
    EXPECT_EQ(due(), Texts{"low"});
    EXPECT_EQ(TDQSUMMARYGET(queue, 3), 2);
    log(high, LogType::kJobRestart);
    EXPECT_EQ(due(), (Texts{"high", "low"}));
}

TEST_F(DueJobsTest, MatchesUsersGroupsStationsAndServersOfTheSite) {
    addRecipient(TDQ_JOB{.JobID = 9999}, kNetObjectUser, "ALICE");  // Its job is gone.
    addRecipient(addJobForNobody("namesake group"), kNetObjectGroup, "ALICE");
    addRecipient(addJob("twice"), kNetObjectAddress, Net_AddressToText(station));
    addRecipient(addJobForNobody("all"), kNetObjectGroup, Net_GetEveryoneGroup());
    addRecipient(addJobForNobody("station"), kNetObjectAddress, Net_AddressToText(station), "PAR");
    addRecipient(addJobForNobody("london"), kNetObjectUser, "ALICE", "LON");
    addRecipient(addJobForNobody("server"), kNetObjectServer, "ALICE");
    addRecipient(addJobForNobody("longer"), kNetObjectUser, "ALICE2");
    addJob("held", JobPriority::kHigh, kJobHeld);

    EXPECT_EQ(due(), (Texts{"twice", "all", "station"}));
    EXPECT_EQ(due("alice", "lon", kTdqForUser), (Texts{"twice", "london"}));
    EXPECT_EQ(due("ALICE", nullptr, kTdqForServer), Texts{"server"});
}

TEST_F(DueJobsTest, CollectsAtMost999Recipients) {
    const TDQ_JOB crowded = addJobForNobody("crowded");
    for (int i = 0; i < 998; ++i) addRecipient(crowded, kNetObjectAddress, Net_AddressToText(station));
    addJob("last");
    addRecipient(addJobForNobody("dropped"), kNetObjectGroup, Net_GetEveryoneGroup());
    EXPECT_EQ(due(), (Texts{"crowded", "last"}));
}

TEST_F(DueJobsTest, StoppingOrClosingEndsTheWalk) {
    addJob("a");
    addJob("b");
    const auto stop = [](TDQ_JOB&, TDQ_LOGHEADER&) { return 0; };
    TDQSETSHUTDOWNFLAG();
    EXPECT_EQ(offer(stop), 0);
    EXPECT_EQ(offer(stop), -1);

    int calls = 0;
    EXPECT_EQ(offer([&](TDQ_JOB&, TDQ_LOGHEADER&) { return ++calls && TDQCLOSEQUEUE(queue) == 0; }), -1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TDQCLOSEQUEUE(queue), -1);
    EXPECT_EQ(TDQJOBFINDFIRST(queue), -1);
}

TEST_F(DueJobsTest, EachUserOfAPerUserJobHasAHeaderOfHisOwn) {
    addRecipient(addJob("T", JobPriority::kNormal, kJobHeaderPerUser), kNetObjectUser, "BOB");
    const auto nodeOf = [&](const char* user) {
        NetAddress nic;
        offer([&](TDQ_JOB&, TDQ_LOGHEADER& header) { return nic = header.Nic, 1; }, user, "ABC");
        return Net_AddressToText(nic).substr(9);
    };
    EXPECT_EQ(nodeOf("ALICE"), "414243000001");
    EXPECT_EQ(nodeOf("BOB"), "414243000002");
    EXPECT_EQ(nodeOf("ALICE"), "414243000001");
}

TEST_F(DueJobsTest, RetryLimitsAndRequestsDecide) {
    constexpr std::uint32_t kRefusable = kJobMayRefuse | kJobRetryIfRefused;
    const struct {
        std::uint32_t flags;
        std::uint8_t limit;
        std::uint16_t errors, refusals;
        std::uint8_t state;
        bool isDue, mayRefuse;
    } cases[] = {
        {0, 5, 1, 0, 0, false, false},
        {0, 5, 1, 0, kStateUndoRequested, true, false},
        {0, 5, 0, 1, kStateCleanupRequested, true, false},
        {kJobRetryOnError, 2, 2, 0, 0, true, false},
        {kJobRetryOnError, 2, 3, 0, 0, false, false},
        {kJobRetryOnError, 99, 500, 0, 0, true, false},
        {kJobMayRefuse | kJobForce, 2, 0, 1, 0, false, true},
        {kRefusable, 2, 0, 3, 0, false, true},
        {kRefusable | kJobForce, 2, 0, 2, 0, true, true},
        {kRefusable | kJobForce, 2, 0, 3, 0, true, false},
        {kRefusable | kJobForce, 99, 0, 500, 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        TDQ_JOB job{.Status = c.flags,
                    .StartDate = {1, 1, 100},
                    .NumRetryOnError = c.limit,
                    .NumRetryIfRefused = c.limit};
        TDQ_LOGHEADER header{.State = c.state, .NumErrors = c.errors, .NumRefuses = c.refusals};
        EXPECT_EQ(VALIDATEJOB(&job, &header), c.isDue);
        EXPECT_EQ(job.has(kJobMayRefuse), c.mayRefuse);
    }
}

TEST_F(DueJobsTest, SchedulesHoldAcrossYearsLeapDaysAndMonthEnds) {
    const struct {
        Frequency frequency;
        DateTime start, completed, next;
    } cases[] = {
        {Frequency::kHourly, {1999, 12, 31, 8, 30}, {1999, 12, 31, 23, 45}, {2000, 1, 1, 0, 30}},
        {Frequency::kDaily, {1999, 6, 1, 9}, {1999, 12, 31, 10}, {2000, 1, 1, 9}},
        {Frequency::kDaily, {2027, 6, 1, 9}, {2027, 12, 31, 10}, {2028, 1, 1, 9}},
        {Frequency::kDaily, {2027, 6, 1, 9}, {2028, 2, 28, 10}, {2028, 2, 29, 9}},
        {Frequency::kBiweekly, {1999, 12, 24}, {1999, 12, 25}, {2000, 1, 7}},
        {Frequency::kMonthly, {2027, 12, 31}, {2028, 2, 1}, {2028, 2, 29}},
        {Frequency::kMonthly, {2027, 12, 31}, {2028, 2, 29, 1}, {2028, 3, 31}},
        {Frequency::kQuarterly, {1999, 11, 30}, {1999, 12, 1}, {2000, 2, 29}},
        {Frequency::kAnnually, {2028, 2, 29}, {2028, 3, 1}, {2029, 2, 28}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        TDQ_JOB job = addJob("T");
        job.Frequency = c.frequency;
        job.StartDate = Timestamp::from(c.start).date();
        job.StartTime = Timestamp::from(c.start).time();
        ASSERT_EQ(TDQJOBUPDATE(queue, &job), 0);
        const auto isDueAt = [&](const DateTime& now) {
            clock.set(now);
            return !due().empty();
        };
        EXPECT_FALSE(isDueAt(c.start));
        EXPECT_TRUE(isDueAt(c.completed));
        log(job, LogType::kJobComplete);
        EXPECT_FALSE(isDueAt(c.next));
        EXPECT_TRUE(isDueAt(c.next.plusSeconds(1)));
        ASSERT_EQ(TDQJOBDELETE(queue, &job), 0);
    }
}

}  // namespace
}  // namespace tamrel
