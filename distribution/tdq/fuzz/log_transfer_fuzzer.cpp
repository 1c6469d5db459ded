// Each input serves as a log transfer file, as the header cache, and as the body of an action.

#include <algorithm>
#include <cassert>

#include "base/file.h"
#include "tdq/tdq.h"
#include "teftfile/transfer_file.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

constexpr char kQueuePath[] = "C:\\FUZZ.TDQ";
constexpr std::string_view kFilePath = "C:\\DISTRIB.DAT";
constexpr std::string_view kTag = "DLC";
constexpr std::uint16_t kCacheEntry = 257;
constexpr std::uint32_t kJob = 7;

/// An open copy of one empty queue, so that no input sees what another left.
TDQ_QUEUE freshQueue() {
    TDQ_QUEUE queue = 0;
    static const Bytes empty =
        TDQCREATEQUEUE(kQueuePath, &queue) == kTdqOk ? must(readFile(kQueuePath)) : Bytes();
    must(writeFile(kQueuePath, empty));
    TDQOPENQUEUE(kQueuePath, &queue);
    assert(queue != 0);
    return queue;
}

std::vector<std::uint32_t> entriesOf(TDQ_QUEUE queue) {
    std::vector<std::uint32_t> entries;
    TDQ_LOGRECORD record{.Job_ID = kJob};
    for (std::uint16_t first = 1, index = 0; TDQLOGRECORDFIND(queue, &record, &first, &index) == kTdqOk;)
        entries.push_back(record.Entry_ID);
    return entries;
}

void applyTwice(TDQ_QUEUE queue) {
    TransferFile file;
    if (file.open(kFilePath, kTag) != kTFileOk) return;
    const int first = TDQLOGPROCESSTFILE(queue, &file, "LON");
    const std::vector<std::uint32_t> once = entriesOf(queue);
    const int second = TDQLOGPROCESSTFILE(queue, &file, "LON");
    // A deletion that came before its header takes effect only the second time.
    assert(first == second && std::ranges::includes(once, entriesOf(queue)));
}

void useAsCache(TDQ_QUEUE queue) {
    TDQ_LOGHEADER header{.Job_ID = kJob};
    TDQSETDISTRIBDATDIR(queue, "C:\\");
    TDQDISTRIBCACHEGETNEWESTHEADER(queue, &header);
    TDQDISTRIBCACHELOGHEADER(queue, &header);
    TDQDISTRIBCACHEINIT(queue, "LON");
}

void storeAsAction(TDQ_QUEUE queue, ByteView input) {
    auto action = ByteReader(ByteWriter().bytes(input).padTo(sizeof(TDQ_ACTION)).view()).read<TDQ_ACTION>();
    if (TDQACTIONADDTOJOB(queue, kJob, &action, 0) != kTdqOk) return;
    const auto take = [](std::uint32_t, TDQ_ACTION*, std::uint32_t, void*, void*) { return 1; };
    const TdqStatus readBack = TDQACTIONENUM(queue, kJob, take, nullptr, nullptr);
    assert(readBack == kTdqOk);
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    const TDQ_LOGHEADER header{
        .Job_ID = kJob, .UserName = {"ALICE"}, .Last_ID = 2, .UpdateDate = {6, 1, 200}};
    const TDQ_LOGRECORD copy{.Job_ID = kJob, .Entry_ID = 1, .Type = LogType::kCopy, .Text = {"C:\\A.TXT"}};
    const TDQ_LOGRECORD end{.Job_ID = kJob, .Entry_ID = 2, .Type = LogType::kJobComplete};
    TransferFile file;
    const bool made = file.create(kFilePath, kTag) == kTFileOk &&
                      file.writeRecord(kTransferLogHeader, kTransferChanged, bytesOf(header)) == kTFileOk &&
                      file.writeRecord(kTransferLogRecord, kTransferAsQueued, bytesOf(copy)) == kTFileOk &&
                      file.writeRecord(kTransferLogRecord, kTransferChanged, bytesOf(end)) == kTFileOk &&
                      file.writeRecord(kTransferLogRecord, kTransferDeleted, bytesOf(copy)) == kTFileOk &&
                      file.writeRecord(kCacheEntry, 0, ByteWriter().u32(0).write(header).view()) == kTFileOk;
    assert(made);
    return {must(readFile(kFilePath)), toBytes(bytesOf(CopyAction())), toBytes(bytesOf(EditAction()))};
}

void fuzzOne(ByteView input) {
    const TDQ_QUEUE queue = freshQueue();
    must(writeFile(kFilePath, input));
    applyTwice(queue);
    useAsCache(queue);
    storeAsAction(queue, input);
    TDQCLOSEQUEUE(queue);
}

}  // namespace tamrel
