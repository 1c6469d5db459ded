#include "storage/pager.h"

#include <limits>
#include <map>

#include "base/process.h"

namespace tamrel::dbengine {
namespace {

std::size_t cacheSize = 100;

/// A forked child must not join its parent's pagers, whose locks it would share.
using OpenFiles = std::map<std::pair<ProcessId, FileId>, std::weak_ptr<Pager>>;

OpenFiles& openFiles() {
    static auto& files = *new OpenFiles;  // outlives the callers' static handles
    std::erase_if(files, [](const auto& file) { return file.second.expired(); });
    return files;
}

}  // namespace

DbResult<std::shared_ptr<Pager>> Pager::open(std::string_view path, bool writable, bool exclusive) {
    Result<File> file = File::open(
        path, {writable ? Access::kReadWrite : Access::kRead, exclusive ? Deny::kAll : Deny::kNone});
    if (!file) return kDbFailed;

    std::weak_ptr<Pager>& known = openFiles()[{currentProcessId(), file->id()}];
    if (std::shared_ptr<Pager> pager = known.lock()) {
        if (exclusive || pager->exclusive_) return kDbFailed;
        if (writable && !pager->file_.isWritable()) pager->locks_.moveTo(*std::move(file));
        return pager;
    }
    auto pager = std::make_shared<Pager>(*std::move(file), exclusive);
    if (!pager->locks_.enter(exclusive)) return kDbFailed;
    known = pager;
    return pager;
}

bool Pager::setCacheSize(std::size_t nodes) {
    if (!openFiles().empty()) return false;
    cacheSize = nodes;
    return true;
}

DbStatus Pager::beginRead(const LockPolicy& policy) {
    DB_TRY(failure_);
    DbStatus status = kDbOk;
    if (!exclusive_ && writeDepth_ == 0 && !locks_.holdsRead()) {
        if (!locks_.lockRead(policy)) return kDbFileLocked;
        status = refresh();
    }
    if (status == kDbOk) status = prepare();
    ++readDepth_;
    if (status != kDbOk) endRead();
    return status;
}

void Pager::endRead() {
    assert(readDepth_ > 0);
    if (--readDepth_ == 0) locks_.unlockRead();
}

DbStatus Pager::beginWrite(const LockPolicy& policy, int securityLevel) {
    if (writeDepth_ > 0) {
        DB_TRY(failure_);
        DB_TRY(prepare());
        ++writeDepth_;
        return kDbOk;
    }
    if (!exclusive_) {
        // Two readers that both wait to write would otherwise wait for each other.
        locks_.unlockRead();
        if (!locks_.lockWrite(policy)) {
            // If this fails too, the next call inside the read bracket has to wait for the lock.
            if (readDepth_ > 0 && locks_.tryLockRead(policy.slot)) refresh();
            return kDbFileLocked;
        }
    }
    writeDepth_ = 1;
    policy_ = policy;
    securityLevel_ = securityLevel;
    DbStatus status = exclusive_ ? kDbOk : refresh();
    if (status == kDbOk) status = prepare();
    if (status == kDbOk && securityLevel != kLevelMarked) status = excludeReaders();
    if (status != kDbOk) {
        failure_ = status;
        return endWrite();
    }
    changeHeader().updateCounter = std::max(header_.updateCounter + 1, 1u);
    return kDbOk;
}

DbStatus Pager::endWrite() {
    assert(writeDepth_ > 0);
    if (failure_ == kDbOk && securityLevel_ != kLevelLazy && securityLevel_ != kLevelMarked)
        flush(securityLevel_ != kLevelHeaderAtOnce);
    if (failure_ == kDbOk && writeDepth_ == 1) finishWrite();
    if (--writeDepth_ > 0) return failure_;
    if (!exclusive_) locks_.unlockWrite(readDepth_ > 0 ? std::optional(policy_.slot) : std::nullopt);
    return std::exchange(failure_, kDbOk);
}

DbStatus Pager::abandon(DbStatus reason) {
    cache_.clear();
    ++version_;
    loaded_ = headerChanged_ = grown_ = false;
    checkedCounter_.reset();
    if (writeDepth_ > 0) failure_ = firstFailure(failure_, reason);
    return reason;
}

DbStatus Pager::commit() {
    if (!exclusive_) return kDbOk;
    DB_TRY(flush());
    return std::exchange(grown_, false) && !file_.sync().ok() ? kDbDiskError : kDbOk;
}

DbStatus Pager::writeHeader() {
    changeHeader();
    return flush(false);
}

void Pager::markChecked() {
    suspect_ = false;
    checkedCounter_ = storedCounter_;
}

Header& Pager::changeHeader() {
    assert(writeDepth_ > 0);
    headerChanged_ = true;
    return header_;
}

DbResult<CachedNode*> Pager::nodeRead(NodeNumber number, int level) {
    CachedNode* node = cache_.find(number);
    if (!node) {
        if (number < 0 || number >= header_.nextNode) return kDbCorruptNode;
        node = &cache_.add(number);
        const bool present = file_.readExactlyAt(offsetOf(number), node->image()).ok();
        if (!present || node->parse(order()) != kDbOk) {
            cache_.drop(number);
            return present ? kDbCorruptNode : kDbReadError;
        }
    }
    if (node->level != level) return kDbCorruptNode;
    return node;
}

DbStatus Pager::readImage(NodeNumber number, NodeImage& image) {
    if (number < 0) return kDbBadNodeNumber;
    if (CachedNode* node = cache_.find(number); node && node->changed) {
        image = node->serialize();
        return kDbOk;
    }
    return file_.readExactlyAt(offsetOf(number), image).ok() ? kDbOk : kDbReadError;
}

void Pager::change(CachedNode& node) {
    assert(writeDepth_ > 0);
    cache_.markChanged(node);
    ++version_;
}

DbStatus Pager::reserve(int nodes) {
    const std::int64_t present = header_.nodeCount;
    const std::int64_t wanted = std::int64_t{header_.nextNode} + nodes;
    if (header_.nextNode < 1 || header_.nextNode > present) return kDbBadHeaderInformation;
    if (wanted <= present) return kDbOk;
    if (wanted > std::numeric_limits<NodeNumber>::max()) return kDbDiskFull;

    DB_TRY(excludeReaders());
    DB_TRY(writeStatus(file_.writeAt(offsetOf(header_.nodeCount), Bytes((wanted - present) * kNodeSize))));
    changeHeader().nodeCount = static_cast<NodeNumber>(wanted);
    grown_ = true;
    return kDbOk;
}

DbResult<CachedNode*> Pager::take(int tree, int level) {
    CachedNode* node = nullptr;
    // A root of 0 means that a tree does not exist, so node 0 is for the main tree alone.
    if (header_.freeChain != kNoNode && (header_.freeChain != 0 || tree == 0)) {
        DB_ASSIGN(node, takeFromFreeChain());
    } else {
        if (header_.nextNode >= header_.nodeCount) DB_TRY(reserve(header_.levels(tree) + 1));
        if (header_.nextNode < 1) return kDbBadHeaderInformation;
        node = &cache_.add(header_.nextNode);
        changeHeader().nextNode += 1;
    }
    change(*node);
    node->reset(order(), level);
    node->newlyTaken = true;
    return node;
}

DbResult<CachedNode*> Pager::takeFromFreeChain() {
    if (header_.freeChain >= header_.nodeCount) return kDbBadHeaderInformation;
    DB_ASSIGN(CachedNode * node, nodeRead(header_.freeChain, Node::kFreeLevel));
    // As a newly taken node it could be written before the one that took over its entries.
    if (node->gaveEntries) DB_TRY(flush());
    changeHeader().freeChain = node->next;
    return node;
}

void Pager::release(CachedNode& node) {
    change(node);
    node.reset(order(), Node::kFreeLevel);
    node.firstChild = kNoNode;
    node.next = header_.freeChain;
    changeHeader().freeChain = node.number;
}

/// Finds out what others have done to the file since the lock was last held.
DbStatus Pager::refresh() {
    Header stored;
    if (!file_.readExactlyAt(0, writableBytesOf(stored)).ok()) return abandon(kDbReadError);
    stored = stored.converted();
    if (const DbStatus status = stored.validate(); status != kDbOk) return abandon(status);
    Le16 marker;
    if (!file_.readExactlyAt(kMarkerOffset, writableBytesOf(marker)).ok()) return abandon(kDbReadError);

    storedCounter_ = stored.updateCounter;
    markerSet_ = marker == kWriteInProgress;
    suspect_ = markerSet_ && checkedCounter_ != storedCounter_;
    if (loaded_ && !suspect_ && storedCounter_ == header_.updateCounter) return kDbOk;
    cache_.clear();
    ++version_;
    header_ = stored;
    header_.tidy();
    loaded_ = true;
    return kDbOk;
}

DbStatus Pager::prepare() {
    return loaded_ ? evict() : refresh();
}

DbStatus Pager::evict() {
    while (cache_.size() > cacheSize) {
        const CachedNode& victim = cache_.victim();
        if (victim.changed) DB_TRY(flush());
        cache_.drop(victim.number);
    }
    return kDbOk;
}

DbStatus Pager::finishWrite() {
    if (!exclusive_ || securityLevel_ == kLevelMarked || markerSet_) DB_TRY(flush());
    if (grown_ && securityLevel_ != kLevelLazy) {
        grown_ = false;
        if (!file_.sync().ok()) return abandon(kDbDiskError);
    }
    return markerSet_ ? writeMarker(false) : kDbOk;
}

DbStatus Pager::excludeReaders() {
    return exclusive_ || locks_.excludeReaders(policy_) ? kDbOk : abandon(kDbFileLocked);
}

DbStatus Pager::flush(bool withNodes) {
    if (!headerChanged_ && !cache_.hasChanges()) return kDbOk;
    DB_TRY(excludeReaders());
    const SignalBlock undisturbed;
    if (securityLevel_ == kLevelMarked && !markerSet_) DB_TRY(writeMarker(true));
    if (std::exchange(headerChanged_, false)) DB_TRY(write(0, bytesOf(header_.converted())));
    return withNodes ? writeNodes(cache_.takeChanges()) : kDbOk;
}

/// Keeps their order. Neighbours on the disk go in one write.
DbStatus Pager::writeNodes(const std::vector<CachedNode*>& nodes) {
    constexpr std::size_t kLongestRun = 32;
    std::array<NodeImage, kLongestRun> run;
    for (std::size_t i = 0; i < nodes.size();) {
        const NodeNumber first = nodes[i]->number;
        int length = 0;
        while (i < nodes.size() && length < std::ssize(run) && nodes[i]->number - first == length)
            run[length++] = nodes[i++]->serialize();
        if (i < nodes.size()) nodes[i]->prefetch();
        DB_TRY(write(offsetOf(first), bytesOf(run).first(length * kNodeSize)));
    }
    return kDbOk;
}

DbStatus Pager::write(std::uint64_t offset, ByteView bytes) {
    const DbStatus status = writeStatus(file_.writeAt(offset, bytes));
    return status == kDbOk ? kDbOk : abandon(status);
}

DbStatus Pager::writeMarker(bool set) {
    const Le16 marker = set ? kWriteInProgress : std::uint16_t{0};
    DB_TRY(write(kMarkerOffset, bytesOf(marker)));
    markerSet_ = set;
    return kDbOk;
}

}  // namespace tamrel::dbengine
