// The library's start and end, and the queue as a whole.

#include <algorithm>

#include "dbengine/veldb.h"
#include "queue.h"

namespace tamrel {

using namespace tdq;

namespace {

constexpr std::string_view kBanner =
    "Tamrel Administrator Software Distribution Job Queue v1.00\r\n"
    "This file is a database. Do not edit it.\x1A";

constexpr std::pair<TdqStatus, std::string_view> kErrorTexts[] = {
    {kTdqFailed, "Unknown Error Occured"},
    {kTdqNoMemory, "No Memory Available"},
    {kTdqCannotAccess, "Can't Access File"},
    {kTdqJobNotFound, "Job Not Found"},
    {kTdqInitFailed, "Database Initialization Failed"},
    {kTdqOlderVersion, "Can't Access Older Version of Database"},
    {kTdqNewerVersion, "Can't Access Newer Version of Database"},
    {kTdqNotADatabase, "Not a Valid Database"},
    {kTdqNotFound, "Machine Record Not Found"},
    {kTdqNoHeader, "Unable to Lock Database"},
    {kTdqLocked, "Database Locked"},
    {kTdqLocksNotEnforced, "Must Load SHARE.EXE to Access Local Database"},
    {kTdqDiskFull, "Insufficient Disk Space"},
    {kTdqWriteProtected, "Write Protected"},
};

int users = 0;
DBSESSION* session = nullptr;

TdqStatus answerText(std::string_view text, char* buffer, std::uint16_t size) {
    if (!buffer) return kTdqFailed;
    std::fill_n(buffer, size, '\0');
    if (size > 0) storeTextCut({buffer, size}, text);
    return kTdqOk;
}

}  // namespace

TdqStatus TDQINIT() {
    if (users == 0 && !DBINIT(&session)) return kTdqInitFailed;
    ++users;
    return kTdqOk;
}

TdqStatus TDQDONE() {
    return users > 0 && --users == 0 && !DBDONE(&session) ? kTdqInitFailed : kTdqOk;
}

TdqStatus TDQSETTINGS(const TDQ_SETTINGS* settings) {
    constexpr std::uint16_t kSetLevel = 0x1000;
    if (!settings) return kTdqFailed;
    if (users == 0) return kTdqOk;
    if (settings->securityLevel != -1)
        DBSECURITYSET(&session, kSetLevel | static_cast<std::uint8_t>(settings->securityLevel));
    if (settings->lockWaitSeconds != -1)
        DBLOCKINGTIMEOUTSET(&session, static_cast<std::uint16_t>(settings->lockWaitSeconds));
    return kTdqOk;
}

TdqStatus TDQCREATEQUEUE(const char* path, TDQ_QUEUE* queue) {
    if (!path || !queue) return kTdqFailed;
    *queue = 0;
    return Queue::create(path);
}

TdqStatus TDQOPENQUEUE(const char* path, TDQ_QUEUE* queue) {
    if (!path || !queue) return kTdqFailed;
    *queue = 0;
    return Queue::open(path, *queue);
}

TdqStatus TDQOPENQUEUEFORREADING(const char* path, TDQ_QUEUE* queue) {
    if (!path || !queue) return kTdqFailed;
    *queue = 0;
    return Queue::open(path, *queue, true);
}

TdqStatus TDQCLOSEQUEUE(TDQ_QUEUE queue) {
    return Queue::close(queue);
}

TdqStatus TDQGETQUEUENAME(TDQ_QUEUE handle, char* buffer, std::uint16_t size) {
    return withQueue(handle, buffer, [&](Queue& queue) { return answerText(queue.path(), buffer, size); });
}

TdqStatus TDQGETVERSION(std::uint16_t* version, char* tag, char* banner, std::uint16_t size) {
    if (version) *version = kSchemaVersion;
    if (tag) std::ranges::copy(asText(bytesOf(kSchemaTag)), tag);
    return banner ? answerText(kBanner, banner, size) : kTdqOk;
}

TdqStatus TDQGETERRORSTRING(TdqStatus code, char* buffer, std::uint16_t size) {
    for (const auto& [known, text] : kErrorTexts)
        if (known == code) return answerText(text, buffer, size);
    return kTdqFailed;
}

TdqStatus TDQUPDATEHEADERFORMAT(const char*) {
    return kTdqOk;
}

TdqStatus GETDBAPIERROR(const TEFDB* handle) {
    return handle ? statusOfEngineError(handle->engineError) : kTdqFailed;
}

TdqStatus TDQRECORDGET(TDQ_QUEUE handle, TdqPosition* position) {
    return withQueue(handle, position, [&](Queue&) {
        *position = kDbNoRecord;
        return kTdqOk;
    });
}

TdqStatus TDQRECORDSET(TDQ_QUEUE handle, TdqPosition) {
    return Queue::of(handle) ? kTdqOk : kTdqFailed;
}

}  // namespace tamrel
