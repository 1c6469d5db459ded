// tamrel distribute: stands in for a workstation's distribution agent.

#include <algorithm>

#include "base/file.h"
#include "base/format.h"
#include "base/reset.h"
#include "distkit/distkit.h"
#include "host/host.h"
#include "job_kit/site_queue.h"
#include "velnet/network.h"

namespace tamrel::distribute {
namespace {

/// Runs the jobs that are due, and tells the user about them.
class Agent {
public:
    /// With a server's name it runs that server's jobs instead of the workstation's.
    Agent(const job::SiteQueue& queue, std::string_view server) : queue_(queue), server_(toUpper(server)) {}

    Status runDueJobs() {
        const NetAddress station = Net_GetNodeAddress();
        const std::string name = server_.empty() ? Net_GetCurrentUserName() : server_;
        const std::uint16_t whose =
            server_.empty() ? kTdqForUser | kTdqForGroups | kTdqForStation : kTdqForServer;
        TAMREL_TRY(job::check(TDQRECIPENUMJOBSEX(queue_.handle(), name.c_str(), &station, onJob, this,
                                                 nullptr, whose, nullptr)));

        if (jobs_ == 0) printLine("No job is due.");
        if (requestedReset() != Reset::kNone)
            printLine(
                formatText("The job asks you to %s. Run 'tamrel distribute' again afterwards.",
                           requestedReset() == Reset::kReboot ? "restart this machine" : "log in anew"));
        if (failures_ == 0) return {};
        return {Error::kGeneralFailure, formatText("%d of %d did not succeed", failures_, jobs_)};
    }

private:
    static int onJob(TDQ_JOB* job, TDQ_RECIP* recipient, TDQ_LOGHEADER* header, void* agent, void*) {
        static_cast<Agent*>(agent)->run(*job, *recipient, *header);
        return requestedReset() == Reset::kNone;
    }

    static int onProgress(DlNotification code, std::uint16_t, LPARAM p1, LPARAM p2, TDQ_JOB*, TDQ_RECIP*,
                          void* agent) {
        const auto say = [](std::string_view what, LPARAM text) {
            printText(formatText("  %s%s\n", what, fromParam<const char>(text)));
        };
        switch (code) {
        case kDlFileStarts: say("Copying ", p2); break;
        case kDlSearchStarts: say("Searching for ", p1); break;
        case kDlShowMessage: say("", p2); break;
        case kDlCleanupBackup: say("Deleting the backup ", p1); break;
        case kDlUndoStarts: printText("  Undoing\n"); break;
        case kDlServerProxyQuery:
            *fromParam<std::uint16_t>(p1) = !static_cast<Agent*>(agent)->server_.empty();
            break;
        default: break;
        }
        return 1;
    }

    void run(TDQ_JOB& job, TDQ_RECIP& recipient, TDQ_LOGHEADER& header) {
        ++jobs_;
        printText(formatText("Job %u: %s\n", job.JobID, job.Job_Title));
        const NetAddress logAddress = header.Nic;
        const std::uint32_t lastEntry = header.Last_ID;
        const DlStatus result = DL_PROCESSACTIONS(0, queue_.handle(), nullptr, &job, &logAddress, &recipient,
                                                  &header, onProgress, this);

        const Result<std::vector<TDQ_LOGRECORD>> log = queue_.log(header, lastEntry);
        if (!log) printErrorLine("  " + log.status().message());
        if (!log || !report(result, *log)) {
            ++failures_;
            printErrorLine(formatText("  Job %u did not succeed.", job.JobID));
        } else if (result == kDlOk) {
            DL_REBOOT(queue_.handle(), nullptr, &job, &recipient, &header, &logAddress, onProgress, this);
        }
    }

    /// Shows what the notifications have not, and answers whether the run succeeded.
    static bool report(DlStatus result, const std::vector<TDQ_LOGRECORD>& log) {
        for (const TDQ_LOGRECORD& record : log) {
            if (record.Status != LogSeverity::kNormal)
                printErrorLine("  " + record.Text.str());
            else if (const std::string_view done = wordFor(record.Type); !done.empty())
                printText(formatText("  %s\n", trim(formatText(done, record.Text))));
        }
        const auto has = [&](LogType type) {
            return std::ranges::count(log, type, &TDQ_LOGRECORD::Type) > 0;
        };
        const bool tellsOutcome = result == kDlRequestServed
                                      ? !log.empty()
                                      : (result == kDlOk ? has(LogType::kJobComplete)
                                                         : has(LogType::kError) || has(LogType::kRefused));
        if (!tellsOutcome) printErrorLine(formatText("  Its log could not be written. %s", job::kRepairHint));
        return tellsOutcome && (result == kDlRequestServed ? !has(LogType::kError) : result == kDlOk);
    }

    static std::string_view wordFor(LogType type) {
        switch (type) {
        case LogType::kDelete: return "Deleted %s";
        case LogType::kEdit: return "Edited %s";
        case LogType::kExecute: return "Started %s";
        case LogType::kJobComplete: return "%s";
        case LogType::kUndoComplete: return "Undo Complete";
        case LogType::kCleanupComplete: return "Cleanup Complete";
        default: return "";
        }
    }

    const job::SiteQueue& queue_;
    const std::string server_;
    int jobs_ = 0, failures_ = 0;
};

/// Two agents on one workstation would both run each job.
Result<File> claimWorkstation() {
    Result<File> file = File::open(joinPath(Workstation::tempDirectory(), "DISTRIB.LCK"),
                                   {.access = Access::kReadWrite, .creation = Creation::kOpenOrCreate});
    if (!file)
        return Status(file.error(), file.status().message() +
                                        ". Does TAMREL_WORKSTATION name a directory that you can write to?");
    const Status locked = file->tryLock({});
    if (locked.error() == Error::kLockViolation)
        return Status(locked.error(), "Jobs are being run on this workstation already");
    TAMREL_TRY(locked);
    return file;
}

Status distribute(std::string_view server) {
    job::SiteQueue queue;
    TAMREL_TRY(queue.open());
    TAMREL_ASSIGN(const File claim, claimWorkstation());
    return Agent(queue, server).runDueJobs();
}

}  // namespace
}  // namespace tamrel::distribute

int main(int argc, char** argv) {
    std::string server;
    CLI::App app("Run the distribution jobs, and the undos, that are due for this workstation and its user.",
                 "tamrel distribute");
    app.add_option("--server", server, "Run those of this server instead");
    return tamrel::runHost(app, argc, argv,
                           [&] { return tamrel::distribute::distribute(tamrel::utf8ToAnsi(server)); });
}
