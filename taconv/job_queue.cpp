// The job queue. Its records have kept their layouts, and are entered through the queue's own library, which
// gives them their keys and ids.

#include "base/format.h"
#include "base/scope_exit.h"
#include "conversion.h"
#include "tdq/tdq.h"
#include "tdq/texts.h"
#include "tefdb/engine_record.h"

namespace tamrel::taconv {
namespace {

using tdq::toAnsi;

// The values are the old file's own index numbers and must not be renumbered. 5 and 9 are not used
// here.
enum OldIndex {
    kJobByKey = 1,
    kRecipientByKey = 2,
    kRecipientByName = 3,
    kRecipientByJob = 4,
    kFileByKey = 6,
    kActionByKey = 7,
    kJobByOrder = 8,
    kMachineByKey = 10,
    kHeaderByKey = 11,
    kLogByKey = 12,
};

// Dependent records are found by the id of their owner, written as eight hexadecimal digits with
// leading zeros: 26 gives 0000001a.
KeyRange ownedBy(std::uint32_t id) {
    return KeyRange::startingWith(formatText("%08lx", id));
}

// The overloads of read are chosen by record type in QueueCopier::forEach(). Each chain describes
// the stored record field by field, so the order of the calls belongs to the old format and not to
// the structure.
bool read(OldDatabase& old, TDQ_JOB& job) {
    return old.read(OldFields()
                        .key(job.JobKey, kJobByKey)
                        .key(job.JobOrderKey, kJobByOrder)
                        .longs(job.JobID, job.Status)
                        .binary(job.StartDate, job.StartTime, job.Priority, job.Frequency)
                        .text(job.Job_Title)
                        .binary(job.NumRetryOnError, job.NumRetryIfRefused, job.SpaceAvail, job.Drive)
                        .longs(job.TotalRecips)
                        .binary(job.Reserved));
}

bool read(OldDatabase& old, TDQ_RECIP& recipient) {
    return old.read(OldFields()
                        .key(recipient.RecipKey, kRecipientByKey)
                        .longs(recipient.RecipID)
                        .key(recipient.JobKey, kRecipientByJob, kDbDuplicates)
                        .longs(recipient.JobID)
                        .key(recipient.Recipient, kRecipientByName, kDbDuplicates)
                        .binary(recipient.Object, recipient.Reserved));
}

// The key and the owner are read to get past them and then dropped, as the action is attached to
// its job by copyAction(). An action whose own length exceeds the bytes stored for it is refused.
bool read(OldDatabase& old, TDQ_ACTION& action) {
    FixedText<17> key;
    Le32 owner;
    tdb::Blob<TDQ_ACTION::kMaxLength> body;
    if (!old.read(OldFields().key(key, kActionByKey).longs(owner).blob(body))) return false;
    action = TDQ_ACTION::from(body.data);
    return action.length <= body.size;
}

bool read(OldDatabase& old, TDQ_FILE& file) {
    return old.read(OldFields()
                        .key(file.FileKey, kFileByKey)
                        .longs(file.ActionID)
                        .text(file.FileName)
                        .binary(file.SubDir, file.Reserved));
}

bool read(OldDatabase& old, TDQ_LOGHEADER& header) {
    return old.read(OldFields()
                        .key(header.LoghKey, kHeaderByKey)
                        .longs(header.Job_ID)
                        .binary(header.Nic)
                        .longs(header.Header_ID)
                        .text(header.UserName)
                        .binary(header.State)
                        .longs(header.Last_ID)
                        .binary(header.LastDateComplete, header.LastTimeComplete, header.UpdateDate,
                                header.UpdateTime, header.NumErrors, header.NumRefuses)
                        .longs(header.TotalEntries));
}

bool read(OldDatabase& old, TDQ_LOGRECORD& record) {
    return old.read(OldFields()
                        .key(record.LogKey, kLogByKey)
                        .longs(record.Job_ID, record.Entry_ID)
                        .binary(record.Nic, record.UpdateDate, record.UpdateTime, record.Type)
                        .longs(record.Comment)
                        .binary(record.Status)
                        .text(record.Text, record.BackupName));
}

bool read(OldDatabase& old, TDQ_MACHINE& machine) {
    return old.read(OldFields()
                        .key(machine.MachKey, kMachineByKey)
                        .binary(machine.Nic)
                        .text(machine.User_Name)
                        .binary(machine.UpdateDate, machine.UpdateTime));
}

// Serves the record types without an overload of their own. For TDQ_ACTION the plain function
// below is the better match and is chosen instead.
template <class Record>
Record forQueue(const Record& stored) {
    return toAnsi(stored);
}

/// The long text of an edit action, and the bodies of the later types, are handed on as they are.
TDQ_ACTION forQueue(const TDQ_ACTION& stored) {
    if (stored.type > ActionType::kIniEdit) return stored;
    if (stored.type < ActionType::kTextEdit) return toAnsi(stored);
    // For the types from kTextEdit to kIniEdit the whole action is converted first, and then the
    // block is put back from the stored action, so that only the other fields change.
    auto edit = toAnsi(stored).as<EditAction>();
    edit.block = stored.as<EditAction>().block;
    return TDQ_ACTION::from(edit);
}

/// Any record that cannot be read, or that the queue refuses, ends the copy.
class QueueCopier {
public:
    QueueCopier(Conversion& conversion, TDQ_QUEUE queue) : conversion_(conversion), queue_(queue) {}

    bool copyAll() {
        const auto copyMachine = [this](TDQ_MACHINE& machine) {
            return stored(TDQMACHINEUPDATE(queue_, &machine));
        };
        // The summary comes after the jobs because copyJob() counts TotalJobs as it goes. Keys
        // that do not match their records end the conversion before anything is copied, since the
        // walks below find records by key.
        return conversion_.old.keysMatchRecords() &&
               forEach<TDQ_JOB>(kJobByOrder, {}, [this](TDQ_JOB& job) { return copyJob(job); }) &&
               stored(TDQSUMMARYDUPLICATE(queue_, &summary_)) &&
               forEach<TDQ_MACHINE>(kMachineByKey, {}, copyMachine);
    }

private:
    template <class Record, class Copy>
    bool forEach(OldIndex index, const KeyRange& range, Copy copy) {
        // Each record is read into a fresh object, converted, and passed on as one that can be
        // changed, since the queue's functions take it by pointer. The walks nested inside a job
        // use other indexes than the walk over the jobs.
        return conversion_.old.forEach(index, range, [&] {
            Record record;
            if (!read(conversion_.old, record)) return false;
            record = forQueue(record);
            return copy(record);
        });
    }

    // A refused record is not counted as done. A cancel makes advance() answer false, and so ends
    // the copy in the same way as a refusal.
    bool stored(TdqStatus status) { return status == kTdqOk && conversion_.advance(); }

    bool copyJob(TDQ_JOB& job) {
        // Built from the id before the job is handed to the queue. The test below demands that the
        // job's key is that id in hexadecimal, so job 26 must have the key 0000001a, or the job
        // and the copy fail.
        const KeyRange ofJob = ownedBy(job.JobID);
        // Numbers the actions of one job from 0 in the order of their old keys, so three actions
        // get 0, 1 and 2.
        std::uint16_t sequence = 0;
        summary_.TotalJobs += 1;
        return job.JobKey == ofJob.owner && stored(TDQJOBADD(queue_, &job)) &&
               forEach<TDQ_RECIP>(kRecipientByJob, ofJob,
                                  [&](TDQ_RECIP& each) { return copyRecipient(job, each); }) &&
               forEach<TDQ_ACTION>(kActionByKey, ofJob,
                                   [&](TDQ_ACTION& each) { return copyAction(job, each, sequence++); }) &&
               forEach<TDQ_LOGHEADER>(kHeaderByKey, ofJob,
                                      [&](TDQ_LOGHEADER& each) { return copyLog(each); });
    }

    bool copyRecipient(const TDQ_JOB& job, TDQ_RECIP& recipient) {
        return stored(TDQRECIPADDTOJOB(queue_, &job, &recipient));
    }

    bool copyAction(const TDQ_JOB& job, TDQ_ACTION& action, std::uint16_t sequence) {
        // The old file lists the files under the old action id, so the range is built before
        // TDQACTIONADDTOJOB, which receives the action by pointer and can change its id. The files
        // are then added under the id that the action has after the call.
        const KeyRange files = ownedBy(action.ActionID);
        if (!stored(TDQACTIONADDTOJOB(queue_, job.JobID, &action, sequence))) return false;
        // Only copy actions have file records to fetch. For the other types the action alone is
        // enough.
        return action.type != ActionType::kCopy ||
               forEach<TDQ_FILE>(kFileByKey, files, [&](const TDQ_FILE& file) {
                   return stored(
                       TDQFILEADDTOACTION(queue_, action.ActionID, file.SubDir, file.FileName.chars));
               });
    }

    /// Each added record changes the header's counters, so the header is stored once more at the end.
    bool copyLog(TDQ_LOGHEADER& header) {
        const KeyRange records = KeyRange::startingWith(header.LoghKey);
        std::uint32_t seen = 0;
        const auto copyRecord = [&](TDQ_LOGRECORD& record) {
            // Records beyond the number in the header are passed over without ending the walk.
            // With TotalEntries at 3 and five records found, the fourth and fifth are neither
            // stored nor counted as progress.
            return ++seen > header.TotalEntries || stored(TDQLOGRECORDADD(queue_, &record));
        };
        // The header must exist before its records are added. The last update calls the library
        // directly and not through stored(), so that the header is not counted twice in the
        // progress.
        return stored(TDQLOGHEADERUPDATE(queue_, &header)) &&
               forEach<TDQ_LOGRECORD>(kLogByKey, records, copyRecord) &&
               TDQLOGHEADERUPDATE(queue_, &header) == kTdqOk;
    }

    Conversion& conversion_;
    TDQ_QUEUE queue_;
    TDQ_SUMMARY summary_;
};

/// The jobs keep their ids, which the new queue must therefore never give out.
bool reserveOldIds(Conversion& conversion) {
    const DbSession session;
    const tdb::EngineIndexes noIndexes(std::span<const tdb::Index>{});
    Database file;
    return file.open(session, conversion.newPath, kDbExclusive, noIndexes.kind()) &&
           conversion.old.passIdCounterTo(file) && file.close();
}

}  // namespace

Outcome convertJobQueue(Conversion& conversion) {
    if (TDQINIT() != kTdqOk) return Outcome::kNotCreated;
    // Set up only once TDQINIT has succeeded, so that TDQDONE runs on each later return, early or
    // not.
    const ScopeExit done([] { TDQDONE(); });
    const char* const path = conversion.newPath.c_str();
    TDQ_QUEUE queue = 0;
    if (TDQCREATEQUEUE(path, &queue) != kTdqOk || !reserveOldIds(conversion) ||
        TDQOPENQUEUE(path, &queue) != kTdqOk)
        return Outcome::kNotCreated;
    conversion.openProgress();
    const bool copiedAll = QueueCopier(conversion, queue).copyAll();
    // The close stands first in the condition so that the queue is closed even when the copy has
    // failed. The other way round, && would skip it.
    return outcomeOf(TDQCLOSEQUEUE(queue) == kTdqOk && copiedAll);
}

}  // namespace tamrel::taconv
