// The connections that the callers' handles stand for.
#pragma once

#include <memory>

#include "dbengine/types.h"
#include "handle/connection.h"

namespace tamrel::dbengine {

/// Makes the handle an open one.
void regHandle(PSP& psp, std::shared_ptr<Connection> connection, std::uint16_t flags);
/// Makes the handle, and so all its copies, a closed one. The connection lives on if it has another owner.
void unregHandle(PSP& psp);
/// Null for a handle that is not open.
std::shared_ptr<Connection> connectionOf(const PSP* psp);

/// Runs `work` on the handle's connection, and leaves the status in the handle.
template <typename Work>
DbStatus withConnection(PSP* psp, Work work, DbStatus ifClosed = kDbNotOpen) {
    // An owner, because a callback may close the handle.
    const std::shared_ptr<Connection> connection = connectionOf(psp);
    if (!connection) return psp ? psp->status = ifClosed : ifClosed;
    psp->status = work(*connection);
    psp->nextRecordNumber = connection->header().nextRecord;
    if (psp->isOpen()) psp->fileHandle = connection->pager().file().descriptor();
    return psp->status;
}

/// Likewise, inside a read bracket.
template <typename Work>
DbStatus whileReading(PSP* psp, Work work) {
    return withConnection(psp, [&](Connection& c) { return c.reading([&] { return work(c); }); });
}

/// Likewise, inside a write bracket.
template <typename Work>
DbStatus whileWriting(PSP* psp, Work work) {
    return withConnection(psp, [&](Connection& c) { return c.writing([&] { return work(c); }); });
}

}  // namespace tamrel::dbengine
