#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tdq/tdq.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "velnet/network.h"

namespace tamrel {

using Texts = std::vector<std::string>;

/// An empty queue, open, at noon on 1 June 2030.
class QueueTest : public SiteTest {
protected:
    void SetUp() override {
        ASSERT_EQ(TDQCREATEQUEUE(path.c_str(), &queue), 0);
        ASSERT_EQ(TDQOPENQUEUE(path.c_str(), &queue), 0);
    }
    void TearDown() override { TDQCLOSEQUEUE(queue); }

    /// For ALICE, from 2000 on.
    TDQ_JOB addJob(std::string_view title, JobPriority priority = JobPriority::kNormal,
                   std::uint32_t flags = 0) {
        TDQ_JOB job = addJobForNobody(title, priority, flags);
        addRecipient(job, kNetObjectUser, "ALICE");
        return job;
    }

    TDQ_JOB addJobForNobody(std::string_view title, JobPriority priority = JobPriority::kNormal,
                            std::uint32_t flags = 0) {
        TDQ_JOB job{.Status = flags, .StartDate = {1, 1, 100}, .Priority = priority};
        job.Job_Title.assignCut(title);
        EXPECT_EQ(TDQJOBADD(queue, &job), 0);
        return job;
    }

    TDQ_RECIP addRecipient(const TDQ_JOB& job, NetObjectType type, std::string_view name,
                           std::string_view of = "") {
        TDQ_RECIP recipient{.Object = Net_MakeObject(type, name).value()};
        recipient.Recipient.assignCut(name);
        EXPECT_TRUE(recipient.setSiteId(of));
        EXPECT_EQ(TDQRECIPADDTOJOB(queue, &job, &recipient), 0);
        return recipient;
    }

    TDQ_LOGRECORD recordOf(const TDQ_JOB& job, LogType type = {}, std::string_view text = "") const {
        TDQ_LOGRECORD record{
            .Job_ID = job.JobID, .Nic = station, .Type = type, .Status = LogSeverity::kNormal};
        record.Text.assignCut(text);
        return record;
    }

    TDQ_LOGRECORD log(const TDQ_JOB& job, LogType type, std::string_view text = "") {
        TDQ_LOGRECORD record = recordOf(job, type, text);
        EXPECT_EQ(TDQLOGRECORDADD(queue, &record), 0);
        return record;
    }

    TDQ_LOGHEADER headerOf(const TDQ_JOB& job) const {
        TDQ_LOGHEADER header{.Job_ID = job.JobID, .Nic = station};
        EXPECT_EQ(TDQLOGHEADERGET(queue, &header), 0);
        return header;
    }

    Texts logOf(const TDQ_JOB& job) const {
        Texts texts;
        TDQ_LOGRECORD record = recordOf(job);
        for (std::uint16_t first = 1, index = 0; TDQLOGRECORDFIND(queue, &record, &first, &index) == 0;)
            texts.push_back(record.Text.str());
        return texts;
    }

    using OfferTaker = std::function<int(TDQ_JOB&, TDQ_LOGHEADER&)>;
    TdqStatus offer(OfferTaker take, const char* user = "alice", const char* from = nullptr,
                    std::uint16_t flags = 7) {
        const auto pass = [](TDQ_JOB* job, TDQ_RECIP*, TDQ_LOGHEADER* header, void* taker, void*) {
            return (*static_cast<OfferTaker*>(taker))(*job, *header);
        };
        return TDQRECIPENUMJOBSEX(queue, user, &station, pass, &take, nullptr, flags, from);
    }

    Texts due(const char* user = "alice", const char* from = nullptr, std::uint16_t flags = 7) {
        Texts titles;
        const auto note = [&](TDQ_JOB& job, TDQ_LOGHEADER&) {
            titles.push_back(job.Job_Title.str());
            return 1;
        };
        EXPECT_EQ(offer(note, user, from, flags), 0);
        return titles;
    }

    TestClock clock{{2030, 6, 1, 12, 0, 0}};
    const std::string path = siteQueuePath();
    const NetAddress station = Net_GetNodeAddress();
    TDQ_QUEUE queue = 0;
};

}  // namespace tamrel
