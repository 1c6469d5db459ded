// Opening, creating and closing, and what concerns a file as a whole.

#include "base/file_system.h"
#include "dbengine/cursor.h"
#include "dbengine/veldb.h"
#include "handle/handles.h"
#include "handle/opening.h"
#include "handle/semaphores.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// What the record interface's open and create have in common.
struct OpenRequest {
    DBSESSION* session;
    void* buffer;
    std::uint16_t bufferSize;
    const char* path;
    std::uint16_t flags;
    const INDEXLIST* indexes;
};

DbStatus report(PSP* psp, DbStatus status) {
    if (psp) psp->status = status;
    return status;
}

/// Open and create begin with a cleared handle. One that is still open is closed first, or its file and its
/// locks would stay taken until the program ends; if that close fails, so does the open.
DbStatus clear(PSP* psp) {
    if (!psp) return kDbBadParameter;
    const DbStatus closed = connectionOf(psp) ? MCLOSE(psp) : kDbOk;
    *psp = {};
    return closed;
}

DbStatus openForRecords(PSP& psp, const OpenRequest& request, std::uint32_t tag, std::uint16_t version) {
    Settings& settings = *request.session->settings;
    // One read bracket from the header to the semaphores, which the connection ends if the open fails.
    DB_ASSIGN(std::shared_ptr<Connection> connection,
              connect(request.path, request.flags, request.session->settings, OpenBracket::kKeep));
    Pager& pager = connection->pager();
    if ((request.flags & kDbTestLocks) && !pager.locks().netLockTest()) return kDbLocksNotEnforced;
    const DBCUSTOMINFO signature = pager.header().signature();
    if (signature.tag != tag || signature.version != version) return kDbWrongSignature;

    if (request.flags & kDbReadSettings) settings.readDbSettings(pager.file().path());
    connection->applySettings();
    connection->options = {.reuseRecordNumbers = false, .restructure = true, .changesNeedLock = false};
    connection->segments.add(request.indexes);
    connection->recordLimit = request.bufferSize;
    if (request.buffer)
        connection->recordBuffer = {static_cast<std::uint8_t*>(request.buffer), request.bufferSize};

    const DbStatus sound = pager.isSuspect() ? connection->reading([] { return kDbOk; }) : kDbOk;
    DB_TRY(renamed(sound, kDbFileLocked, kDbLockedAtOpen));
    DB_TRY(renamed(Semaphores(*connection).removeInherited(), kDbFileLocked, kDbLockedAtOpen));
    DB_TRY(connection->endRead());
    regHandle(psp, std::move(connection), request.flags);
    return kDbOk;
}

/// The signature as it is stored: nothing follows the text's terminator.
DBCUSTOMINFO cleaned(const DBCUSTOMINFO& signature) {
    return dbSignature(ByteReader(bytesOf(signature)).text(sizeof signature.text), signature.tag,
                       signature.version);
}

DbStatus createForRecords(PSP& psp, OpenRequest request, const DBCUSTOMINFO& signature) {
    DB_ASSIGN(Header header, headerFor(WordOrder(), request.indexes));
    header.setCustom(bytesOf(cleaned(signature)));
    DB_TRY(createDatabase(request.path, header));
    request.flags &= ~kDbReadOnly;
    const DbStatus status = openForRecords(psp, request, signature.tag, signature.version);
    // After any other failure the file is sound, and may be somebody else's already.
    if (status == kDbLocksNotEnforced) deleteFile(request.path).ignore();
    return status;
}

DbStatus openPlain(PSP& psp, const char* path, std::uint16_t flags, const INDEXLIST* indexes) {
    DB_ASSIGN(std::shared_ptr<Connection> connection, connect(path, flags));
    connection->segments.add(indexes);
    // A damaged file must open, to be checked.
    const DbStatus status = Semaphores(*connection).removeInherited();
    if (status == kDbFileLocked) return kDbLockedAtOpen;
    regHandle(psp, std::move(connection), flags);
    return kDbOk;
}

DbStatus createPlain(PSP& psp, const char* path, std::uint16_t flags, int wordOrder,
                     const INDEXLIST* indexes) {
    if (wordOrder < kDbIntelOrder || wordOrder > kDbMachineOrder) return kDbBadWordOrder;
    DB_ASSIGN(const Header header, headerFor({wordOrder == kDbOtherOrder}, indexes));
    DB_TRY(createDatabase(path, header));
    return openPlain(psp, path, flags & ~kDbReadOnly, indexes);
}

DbStatus checkRetyping(Connection& connection, const INDEXLIST& entry) {
    DB_TRY(checkIndexEntry(entry));
    if (entry.keyType != connection.keys().typeOf(entry.index)) DB_TRY(connection.checkEmpty(entry.index));
    return entry.segments ? SegmentLists::validate(entry.segments) : kDbOk;
}

}  // namespace

bool DBOPENEX(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize, const char* path,
              std::uint16_t flags, std::uint32_t tag, std::uint16_t version, const INDEXLIST* indexes) {
    if (const DbStatus cleared = clear(psp); cleared != kDbOk) return report(psp, cleared) == kDbOk;
    if (!session || !path) return report(psp, kDbBadParameter) == kDbOk;
    flags |= kDbWasOpened;
    return report(psp, openForRecords(*psp, {session, buffer, bufferSize, path, flags, indexes}, tag,
                                      version)) == kDbOk;
}

bool DBOPEN(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize, const char* path,
            std::uint16_t flags, std::uint32_t tag, std::uint16_t version) {
    return DBOPENEX(session, psp, buffer, bufferSize, path, flags, tag, version, nullptr);
}

bool DBCREATEEX(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize, const char* path,
                std::uint16_t flags, const DBCUSTOMINFO* signature, const INDEXLIST* indexes) {
    if (const DbStatus cleared = clear(psp); cleared != kDbOk) return report(psp, cleared) == kDbOk;
    if (!session || !path || !signature) return report(psp, kDbBadParameter) == kDbOk;
    return report(psp, createForRecords(*psp, {session, buffer, bufferSize, path, flags, indexes},
                                        *signature)) == kDbOk;
}

bool DBCREATE(DBSESSION* session, PSP* psp, void* buffer, std::uint16_t bufferSize, const char* path,
              std::uint16_t flags, const DBCUSTOMINFO* signature) {
    return DBCREATEEX(session, psp, buffer, bufferSize, path, flags, signature, nullptr);
}

bool DBCLOSE(PSP* psp) {
    return MCLOSE(psp) == kDbOk;
}

DbStatus BOPEN(PSP* psp, const char* path, std::uint16_t flags, const INDEXLIST* indexes) {
    if (const DbStatus cleared = clear(psp); cleared != kDbOk) return report(psp, cleared);
    return report(psp, path ? openPlain(*psp, path, flags, indexes) : kDbBadParameter);
}

DbStatus BCREATE(PSP* psp, const char* path, std::uint16_t flags, int wordOrder, const INDEXLIST* indexes) {
    if (const DbStatus cleared = clear(psp); cleared != kDbOk) return report(psp, cleared);
    return report(psp, path ? createPlain(*psp, path, flags, wordOrder, indexes) : kDbBadParameter);
}

DbStatus COPEN(PSP* psp, const char* path) {
    return BOPEN(psp, path, kDbExclusive, nullptr);
}

DbStatus CCREATE(PSP* psp, const char* path) {
    return BCREATE(psp, path, kDbExclusive, kDbIntelOrder, nullptr);
}

DbStatus MCLOSE(PSP* psp) {
    const DbStatus status = withConnection(psp, [](Connection& connection) { return connection.close(); });
    if (psp) unregHandle(*psp);
    return status;
}

int CHECKPSP(const PSP* psp) {
    if (connectionOf(psp)) return kDbHandleOpen;
    return psp && !psp->isOpen() ? kDbHandleClosed : int{kDbInvalidHandle};
}

DbStatus CFLUSH(PSP* psp) {
    return withConnection(psp, [](Connection& connection) { return connection.pager().commit(); });
}

DbStatus CSETFILE(PSP* psp, int level) {
    return withConnection(psp, [&](Connection& connection) {
        if (level < kLevelLazy || level > kLevelMarked) return kDbFailed;
        connection.securityLevel = level;
        return kDbOk;
    });
}

DbStatus BTBUFNUM(int nodes) {
    if (nodes < 1) return kDbBadParameter;
    return Pager::setCacheSize(nodes) ? kDbOk : kDbFailed;
}

DbStatus DBREADCUSTOMINFORMATION(PSP* psp, DBCUSTOMINFO* signature) {
    if (!signature) return report(psp, kDbBadParameter);
    return whileReading(psp, [&](Connection& connection) {
        *signature = connection.header().signature();
        return kDbOk;
    });
}

DbStatus DBWRITECUSTOMINFORMATION(PSP* psp, const DBCUSTOMINFO* signature) {
    if (!signature) return report(psp, kDbBadParameter);
    return whileWriting(psp, [&](Connection& connection) {
        connection.pager().changeHeader().setCustom(bytesOf(cleaned(*signature)));
        return kDbOk;
    });
}

bool DBGETHEADERINFORMATION(const char* path, DBCUSTOMINFO* signature) {
    if (!path || !signature) return false;
    const auto [connection, status] = connect(path, kDbReadOnly);
    if (status == kDbOk) *signature = connection->header().signature();
    return status == kDbOk;
}

std::int64_t DBFILESIZE(PSP* psp) {
    std::int64_t size = -1;
    withConnection(psp, [&](Connection& connection) {
        const Result<std::uint64_t> bytes = connection.pager().file().size();
        if (bytes) size = static_cast<std::int64_t>(*bytes);
        return bytes ? kDbOk : kDbDiskError;
    });
    return size;
}

bool DBINDEXDUPDATE(PSP* psp, const INDEXLIST* indexes) {
    return whileWriting(psp, [&](Connection& connection) {
               if (!indexes) return kDbBadIndexType;
               for (const INDEXLIST* entry = indexes; entry->index != 0; ++entry)
                   DB_TRY(checkRetyping(connection, *entry));
               for (const INDEXLIST* entry = indexes; entry->index != 0; ++entry)
                   connection.pager().changeHeader().keyTypes[entry->index] = entry->keyType;
               connection.segments = {};
               connection.segments.add(indexes);
               return kDbOk;
           }) == kDbOk;
}

bool DBADDNDX(PSP* psp, const INDEXLIST* indexes) {
    return withConnection(psp, [&](Connection& connection) {
               connection.segments.add(indexes);
               return kDbOk;
           }) == kDbOk;
}

}  // namespace tamrel
