#include "connection.h"

#include "base/file_system.h"

namespace tamrel::tefdb {
namespace {

constexpr std::string_view kBanner =
    "Tamrel Enterprise Framework Database v1.00\r\n"
    "This file describes its own tables. Do not edit it.\x1A";

/// An open flag of this layer's own: a record that is marked deleted reads like any other.
constexpr std::uint32_t kReadDeletedRecords = 0x8000;

}  // namespace

bool Connection::isRaw() {
    return (openFlags_ & kReadDeletedRecords) || (psp()->flags & kDbRawStamps);
}

TdbStatus Connection::open(Diagnostics& diagnostics) {
    if (isOpen()) return kTdbOk;
    if (path_.empty() || closed_) return kTdbNoPath;
    if (!session_) return kTdbNoSession;

    const bool opened =
        database_.open(session_, path_, engineFlags(), {kSchemaTag, kSchemaVersion, kRecordBufferSize});
    // Asked afterwards, because a creator takes the marker before the file appears.
    if (marker_.isHeldByOther(path_)) {
        database_.close();
        return kTdbBeingCreated;
    }
    if (opened) return kTdbOk;
    return diagnostics.engineFailed(
        openFlags_ & kDbReadOnly ? kTdbCannotOpenForReading : kTdbCannotOpenForUpdate, database_.status());
}

TdbStatus Connection::openOrCreate(const IndexSet& newIndexes, Diagnostics& diagnostics) {
    const TdbStatus status = open(diagnostics);
    if (status != kTdbCannotOpenForUpdate || fileExists(path_)) return status;
    diagnostics.forgetEngineError();
    return create(newIndexes, diagnostics);
}

TdbStatus Connection::reserve(Diagnostics& diagnostics) {
    if (!inCriticalSection_) return kTdbOk;
    const Status taken = marker_.take(path_);
    if (taken.error() == Error::kLockViolation) return kTdbBeingCreated;
    return taken.ok() ? kTdbOk : diagnostics.engineFailed(kTdbCannotCreate, kDbFailed);
}

TdbStatus Connection::create(const IndexSet& newIndexes, Diagnostics& diagnostics) {
    if (const TdbStatus reserved = reserve(diagnostics)) return reserved;
    const DatabaseKind kind{kSchemaTag, kSchemaVersion, kRecordBufferSize, newIndexes.engineList()};
    if (database_.create(session_, path_, engineFlags(), kind, kBanner)) return kTdbOk;
    marker_.release();
    return diagnostics.engineFailed(kTdbCannotCreate, database_.status());
}

void Connection::close() {
    database_.close();
    borrowed_ = nullptr;
    marker_.release();
    closed_ = true;
}

void Connection::borrow(PSP* psp) {
    close();
    borrowed_ = psp;
}

void Connection::setCriticalSection(bool on) {
    inCriticalSection_ = on;
    if (!on) marker_.release();
}

std::uint16_t Connection::engineFlags() const {
    return static_cast<std::uint16_t>(openFlags_ | kDbKeepDanglingKeys);
}

}  // namespace tamrel::tefdb
