#include "handle/connection.h"

#include "tree/checker.h"

namespace tamrel::dbengine {

Connection::Connection(std::shared_ptr<Pager> pager, std::shared_ptr<const Settings> settings, bool readOnly)
    : securityLevel(pager->isExclusive() ? kLevelNodesAtOnce : kLevelHeaderAtOnce),
      pager_(std::move(pager)),
      settings_(std::move(settings)),
      readOnly_(readOnly),
      keys_(pager_->header(), segments) {}

DbStatus Connection::logOn(bool keepReading) {
    if (isShared()) {
        const std::optional<int> slot = pager_->locks().claimSlot();
        if (!slot) return kDbTooManyUsers;
        policy_.slot = *slot;
        hasSlot_ = true;
    }
    if (keepReading) return beginRead(Damage::kTolerate);
    return reading([] { return kDbOk; }, Damage::kTolerate);
}

DbStatus Connection::close() {
    DbStatus status = kDbOk;
    while (readDepth_ > 0) endRead();
    while (writeDepth_ > 0) status = endWrite();
    if (std::exchange(hasSlot_, false)) pager_->locks().releaseSlot(policy_.slot);
    return firstFailure(status, pager_->commit());
}

void Connection::applySettings() {
    if (settings_->securityLevel <= kLevelMarked) securityLevel = settings_->securityLevel;
    policy_.queued = settings_->writeQueue;
    policy_.retryMilliseconds = settings_->lockRetryMilliseconds;
}

DbStatus Connection::checkEmpty(int number) {
    Cursor cursor;
    const DbStatus first = index(number, cursor).first();
    return first == kDbNotFound ? kDbOk : firstFailure(first, kDbIndexNotEmpty);
}

DbStatus Connection::beginRead(Damage damage) {
    DB_TRY(pager_->beginRead(policy()));
    ++readDepth_;
    const DbStatus status = damage == Damage::kRefuse ? checkIfSuspect() : kDbOk;
    if (status != kDbOk) endRead();
    return status;
}

DbStatus Connection::endRead() {
    if (readDepth_ == 0) return kDbUnlocked;
    --readDepth_;
    pager_->endRead();
    return kDbOk;
}

DbStatus Connection::beginWrite() {
    if (readOnly_) return kDbFileReadOnly;
    DB_TRY(pager_->beginWrite(policy(), securityLevel));
    ++writeDepth_;
    const DbStatus status = checkIfSuspect();
    if (status == kDbOk) return kDbOk;
    pager_->abandon(status);
    return endWrite();
}

DbStatus Connection::endWrite() {
    if (writeDepth_ == 0) return kDbUnlocked;
    --writeDepth_;
    return pager_->endWrite();
}

const LockPolicy& Connection::policy() {
    policy_.waitSeconds = settings_->maxLockWaitSeconds;
    return policy_;
}

DbStatus Connection::checkIfSuspect() {
    if (!pager_->isSuspect()) return kDbOk;
    if (checkStructure(*pager_, keys_).code != kDbOk) return kDbInterrupted;
    pager_->markChecked();
    return kDbOk;
}

}  // namespace tamrel::dbengine
