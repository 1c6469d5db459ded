#include "job_kit/site_queue.h"

#include "base/file.h"
#include "base/format.h"
#include "base/scope_exit.h"
#include "tefdb/table.h"
#include "velnet/network.h"

namespace tamrel::job {
namespace {

template <class Record>
int appendTo(Record* record, void* list, void*) {
    static_cast<std::vector<Record>*>(list)->push_back(*record);
    return 1;
}

}  // namespace

Status check(TdqStatus code) {
    if (code == kTdqOk) return {};
    if (code == kTdqDiskFull) return Status::about(siteQueuePath(), Error::kDiskFull);
    char text[80] = "The job queue cannot be used";
    if (code == kTdqForeignFormat)
        storeTextCut(text, "Not a job queue, or one that has to be converted first");
    TDQGETERRORSTRING(code, text, sizeof text);
    std::string message = formatText("%s: %s (%d)", siteQueuePath(), text, code);
    if (code == kTdqCannotAccess) message += formatText(". %s", kRepairHint);
    return {Error::kGeneralFailure, message};
}

SiteQueue::SiteQueue() : networkIsSound_(Net_Init() == kNetOk) {
    TDQINIT();
}

SiteQueue::~SiteQueue() {
    TDQCLOSEQUEUE(handle_);
    TDQDONE();
    Net_Done();
}

Status SiteQueue::create() {
    return check(TDQCREATEQUEUE(siteQueuePath().c_str(), &handle_));
}

Status SiteQueue::open() {
    return open(Access::kReadWrite);
}

Status SiteQueue::openForReading() {
    return open(Access::kRead);
}

Status SiteQueue::open(Access access) {
    TAMREL_TRY(Site::check());
    if (!networkIsSound_) return Status::about(Site::networkFilePath(), Error::kInvalidData);
    const bool forReading = access == Access::kRead;
    const TdqStatus opened =
        (forReading ? TDQOPENQUEUEFORREADING : TDQOPENQUEUE)(siteQueuePath().c_str(), &handle_);
    if (opened == kTdqOk) return {};
    // The library has one code for a queue that is missing, write-protected or damaged.
    TAMREL_TRY(File::open(siteQueuePath(), {access, Deny::kNone}));
    return check(opened);
}

Result<std::uint32_t> SiteQueue::add(Description description) {
    std::uint32_t id = 0;
    TAMREL_TRY(asOneChange([&]() -> Status {
        // The executor would pass over a missing package without a word.
        for (const DescribedAction& action : description.actions) {
            if (action.body.type != ActionType::kPackage) continue;
            const std::string name = action.body.as<PackageAction>().name.str();
            if (TDQFINDPACKAGE(handle_, name.c_str(), nullptr) != 1)
                return {Error::kInvalidData, formatText("There is no package \"%s\"; add it first", name)};
        }
        auto* const job = std::get_if<TDQ_JOB>(&description.head);
        TAMREL_ASSIGN(id, job ? addJob(*job, description)
                              : addPackage(std::get<TDQ_PACKAGE>(description.head), description));
        return {};
    }));
    return id;
}

Result<std::uint32_t> SiteQueue::addJob(TDQ_JOB& job, Description& description) {
    TAMREL_TRY(check(TDQJOBASSIGNID(handle_, &job)));
    ScopeExit takeBack([&] {
        TDQRECIPDELETEALL(handle_, &job);
        TDQACTIONDELETEALL(handle_, job.JobID);
    });
    TAMREL_TRY(addActions(job.JobID, description.actions));
    for (TDQ_RECIP& recipient : description.recipients)
        TAMREL_TRY(check(TDQRECIPADDTOJOB(handle_, &job, &recipient)));
    job.TotalRecips = static_cast<std::uint32_t>(description.recipients.size());
    TAMREL_TRY(check(TDQJOBADD(handle_, &job)));
    takeBack.dismiss();
    return job.JobID.value();
}

Result<std::uint32_t> SiteQueue::addPackage(TDQ_PACKAGE& package, Description& description) {
    if (TDQFINDPACKAGE(handle_, package.Name.chars, nullptr) == 1)
        return Status(Error::kAlreadyExists, formatText("There is a package \"%s\" already", package.Name));
    TAMREL_TRY(check(TDQPACKAGEASSIGNID(handle_, &package)));
    ScopeExit takeBack([&] { TDQACTIONDELETEALL(handle_, package.PackageID); });
    TAMREL_TRY(addActions(package.PackageID, description.actions));
    TAMREL_TRY(check(TDQPACKAGEADD(handle_, &package)));
    takeBack.dismiss();
    return package.PackageID.value();
}

Status SiteQueue::addActions(std::uint32_t owner, std::vector<DescribedAction>& actions) {
    std::uint16_t sequence = 0;
    for (DescribedAction& action : actions) {
        TAMREL_TRY(check(TDQACTIONADDTOJOB(handle_, owner, &action.body, sequence++)));
        for (const TDQ_FILE& file : action.files)
            TAMREL_TRY(
                check(TDQFILEADDTOACTION(handle_, action.body.ActionID, file.SubDir, file.FileName.chars)));
    }
    return {};
}

Status SiteQueue::asOneChange(const std::function<Status()>& work) const {
    // A handle of its own, since the library's is not to be had. All handles of the file in this process
    // share its write bracket, and its changes reach the file when the outermost bracket ends.
    const tdb::Database queue(siteQueuePath(), kDbReadSettings);
    tdb::FileLock lock(queue);
    if (!lock) return check(GETDBAPIERROR(queue.handle()));
    TAMREL_TRY(work());
    return lock.release() == kTdbOk ? Status{} : check(GETDBAPIERROR(queue.handle()));
}

Result<std::vector<TDQ_JOB>> SiteQueue::jobs() const {
    std::vector<TDQ_JOB> jobs;
    TAMREL_TRY(check(TDQJOBENUM(handle_, appendTo<TDQ_JOB>, &jobs, nullptr)));
    return jobs;
}

Result<TDQ_JOB> SiteQueue::job(std::uint32_t id) const {
    TDQ_JOB job;
    if (TDQFINDJOB(handle_, id, &job) == 1) return job;
    return Status(Error::kInvalidArgument, formatText("There is no job %u", id));
}

Result<std::vector<TDQ_RECIP>> SiteQueue::recipients(const TDQ_JOB& job) const {
    std::vector<TDQ_RECIP> recipients;
    TAMREL_TRY(check(TDQRECIPENUM(handle_, &job, appendTo<TDQ_RECIP>, &recipients, nullptr)));
    return recipients;
}

Result<std::vector<TDQ_LOGHEADER>> SiteQueue::headers(const TDQ_JOB& job) const {
    std::vector<TDQ_LOGHEADER> headers;
    TDQ_LOGHEADER header;
    TdqStatus status = TDQLOGHEADERFINDFIRST(handle_, job.JobID, &header);
    for (; status == kTdqOk; status = TDQLOGHEADERFINDNEXT(handle_, job.JobID, &header))
        headers.push_back(header);
    if (status != kTdqNotFound && status != kTdqFailed) return check(status);
    return headers;
}

Result<std::vector<TDQ_LOGRECORD>> SiteQueue::log(const TDQ_LOGHEADER& header, std::uint32_t after) const {
    std::vector<TDQ_LOGRECORD> records;
    // One look at the file for the whole walk, not one for each record. The lock is taken through a handle
    // of its own, and serves every handle of the file in this process.
    const tdb::Database file(siteQueuePath(), kDbReadSettings);
    const tdb::ReadLock lock(file);
    TDQ_LOGRECORD record{.Job_ID = header.Job_ID, .Entry_ID = after + 1, .Nic = header.Nic};
    TdqStatus status = TDQLOGRECORDFINDFIRST(handle_, &record);
    for (; status == kTdqOk; status = TDQLOGRECORDFINDNEXT(handle_, &record)) records.push_back(record);
    if (status != kTdqNotFound) return check(status);
    return records;
}

}  // namespace tamrel::job
