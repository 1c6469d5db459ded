#include "storage/pager.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_set>

#include "base/file_system.h"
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

Pager::~Pager() {
    if (owner_ != currentProcessId() || !file_.isWritable() || preImages_.isActive()) return;
    // Beside a shared file it stays for the next writer, who would otherwise make it anew: on a file server
    // that is a round trip to make it and several to delete it, paid by each short-lived writer. A file
    // held alone is most likely a draft that is soon renamed or deleted, and leaves nothing behind.
    if (!exclusive_) return;
    // One that this process never opened is looked for only under its own spelling, which costs no look
    // through the directory; a leftover spelled otherwise goes with the next change that opens it.
    if (preImages_.isOpen() || fileExistsAsSpelled(preImages_.path())) preImages_.tidyAway();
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
    if (status == kDbOk) status = recover(policy);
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
    if (status == kDbOk) status = recover(policy);
    if (status == kDbOk && securityLevel != kLevelMarked) status = excludeReaders();
    if (status == kDbOk) status = beginChange();
    if (status != kDbOk) {
        failure_ = status;
        return endWrite();
    }
    changeHeader().updateCounter = std::max(header_.updateCounter + 1, 1u);
    if (preImages_.isActive()) preImages_.reach(header_.updateCounter);
    return kDbOk;
}

DbStatus Pager::endWrite() {
    assert(writeDepth_ > 0);
    // The outermost bracket of a shared file writes everything next anyway, and what an inner one wrote of a
    // change with pre-images would go back out with it.
    const bool writesAll = writeDepth_ == 1 && (!exclusive_ || markerSet_);
    const bool isInner = writeDepth_ > 1;
    if (failure_ == kDbOk && securityLevel_ != kLevelLazy && securityLevel_ != kLevelMarked && !writesAll &&
        !(isInner && preImages_.isActive()))
        flush(securityLevel_ != kLevelHeaderAtOnce);
    if (failure_ == kDbOk && writeDepth_ == 1) finishWrite();
    if (--writeDepth_ > 0) return failure_;
    if (failure_ != kDbOk && preImages_.isActive()) {
        // Whatever of the change reached the file goes back out of it now, or else at the next user's turn.
        if (markerSet_) static_cast<void>(rollBack());
        preImages_.forget();
    }
    if (!exclusive_) locks_.unlockWrite(readDepth_ > 0 ? std::optional(policy_.slot) : std::nullopt);
    return std::exchange(failure_, kDbOk);
}

DbStatus Pager::abandon(DbStatus reason) {
    cache_.clear();
    nodes_.forget();
    ++version_;
    loaded_ = headerChanged_ = grown_ = false;
    checkedCounter_.reset();
    if (writeDepth_ > 0) failure_ = firstFailure(failure_, reason);
    return reason;
}

DbStatus Pager::commit() {
    if (!exclusive_) return kDbOk;
    DB_TRY(flush());
    if (preImages_.isActive()) return endChange();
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
        const bool present = readStored(number, node->image()) == kDbOk;
        if (!present || node->parse(order()) != kDbOk) {
            cache_.drop(number);
            return present ? kDbCorruptNode : kDbReadError;
        }
    }
    if (node->level != level) return kDbCorruptNode;
    cache_.use(*node);
    return node;
}

DbStatus Pager::readImage(NodeNumber number, NodeImage& image) {
    if (number < 0) return kDbBadNodeNumber;
    if (CachedNode* node = cache_.find(number); node && node->changed) {
        image = node->serialize();
        return kDbOk;
    }
    return readStored(number, image);
}

DbStatus Pager::readStored(NodeNumber number, NodeImage& image) {
    if (priorView_) {
        if (const auto prior = priorView_->nodes.find(number); prior != priorView_->nodes.end()) {
            image = prior->second;
            return kDbOk;
        }
    }
    if (nodes_.read(offsetOf(number), image)) return kDbOk;
    return file_.readExactlyAt(offsetOf(number), image).ok() ? kDbOk : kDbReadError;
}

void Pager::change(CachedNode& node) {
    assert(writeDepth_ > 0);
    if (!node.changed && preImages_.wants(node.number)) preImages_.keep(node.number, node.serialize());
    cache_.markChanged(node);
    ++version_;
}

DbStatus Pager::reserve(int nodes) {
    const std::int64_t spare = std::int64_t{header_.nodeCount} - header_.nextNode;
    if (header_.nextNode < 1 || spare < 0) return kDbBadHeaderInformation;
    if (header_.freeChain != kNoNode || spare >= nodes) return kDbOk;
    return grow(nodes - static_cast<int>(spare));
}

DbStatus Pager::grow(int nodes) {
    // Each step is synced, so a file that grows by one node at a time would sync at every other add.
    constexpr std::int64_t kLeastStep = 16;
    constexpr std::int64_t kLargestStep = 1024;
    const std::int64_t step = std::clamp<std::int64_t>(header_.nodeCount / 16, kLeastStep, kLargestStep);
    const NodeNumber first = header_.nextNode;
    const std::int64_t count = std::int64_t{header_.nodeCount} + std::max<std::int64_t>(nodes, step);
    if (first < 1 || first > header_.nodeCount) return kDbBadHeaderInformation;
    if (count > std::numeric_limits<NodeNumber>::max()) return kDbDiskFull;

    // Spare nodes too go on the free chain, which any reader of the file understands. In their order, so
    // that a tree that grows from them lies in one run on the disk.
    Bytes nodesOnDisk((count - first) * kNodeSize);
    Node free;
    for (NodeNumber number = first; number < count; ++number) {
        free.reset(order(), Node::kFreeLevel);
        free.firstChild = kNoNode;
        free.next = number + 1 < count ? number + 1 : NodeNumber{header_.freeChain};
        std::memcpy(nodesOnDisk.data() + (number - first) * kNodeSize, free.serialize().data(), kNodeSize);
    }
    DB_TRY(excludeReaders());
    DB_TRY(writeStatus(file_.writeAt(offsetOf(first), nodesOnDisk)));
    Header& header = changeHeader();
    header.nodeCount = header.nextNode = static_cast<NodeNumber>(count);
    header.freeChain = first;
    grown_ = true;
    return kDbOk;
}

DbResult<CachedNode*> Pager::take(int tree, int level) {
    CachedNode* node = nullptr;
    // A root of 0 means that a tree does not exist, so node 0 is for the main tree alone.
    const auto mayTakeFreeNode = [&] {
        return header_.freeChain != kNoNode && (header_.freeChain != 0 || tree == 0);
    };
    if (!mayTakeFreeNode() && header_.nextNode >= header_.nodeCount) DB_TRY(grow(header_.levels(tree) + 1));
    if (mayTakeFreeNode()) {
        DB_ASSIGN(node, takeFromFreeChain());
    } else {
        if (header_.nextNode < 1 || header_.nextNode >= header_.nodeCount) return kDbBadHeaderInformation;
        node = &cache_.add(header_.nextNode);
        changeHeader().nextNode += 1;
    }
    change(*node);
    node->reset(order(), level);
    node->newlyTaken = true;
    cache_.use(*node);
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
    if (priorView_) {
        // Until somebody who may write puts the pre-images back, a reader goes on seeing them.
        if (markerSet_ && storedCounter_ == priorView_->counter && !file_.isWritable()) return kDbOk;
        priorView_.reset();
        loaded_ = false;
    }
    suspect_ = markerSet_ && checkedCounter_ != storedCounter_;
    if (loaded_ && !suspect_ && storedCounter_ == header_.updateCounter) return kDbOk;
    cache_.clear();
    nodes_.forget();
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
        // The leaves that a long bracket has passed go all at once.
        if (cache_.size() > 2 * cacheSize) cache_.dropLeaves(cacheSize);
        if (cache_.size() <= cacheSize) break;
        const CachedNode& victim = cache_.victim(cacheSize);
        if (victim.changed) DB_TRY(flush());
        cache_.drop(victim.number);
    }
    return kDbOk;
}

DbStatus Pager::recover(const LockPolicy& policy) {
    if (!suspect_) return kDbOk;
    if (!file_.isWritable()) return viewPriorState();
    if (exclusive_ || writeDepth_ > 0) {
        DB_TRY(excludeReaders());
        return rollBack();
    }
    if (readDepth_ > 0) return kDbOk;
    // A reader has to become the writer first. If it cannot, it sees what the check makes of the file.
    locks_.unlockRead();
    if (locks_.lockWrite(policy)) {
        policy_ = policy;
        if (locks_.excludeReaders(policy) && refresh() == kDbOk && suspect_) static_cast<void>(rollBack());
        locks_.unlockWrite(policy.slot);
    }
    if (!locks_.holdsRead() && !locks_.lockRead(policy)) return kDbFileLocked;
    return refresh();
}

DbStatus Pager::rollBack() {
    DB_ASSIGN(const std::optional<PriorState> prior, PreImages::load(preImages_.path()));
    Header stored;
    if (!file_.readExactlyAt(0, writableBytesOf(stored)).ok()) return abandon(kDbReadError);
    // Without them the file is as the writer left it, and the check has to say whether it may be used.
    if (!prior || prior->header.size() != sizeof stored || !prior->covers(stored.converted().updateCounter))
        return kDbOk;
    {
        const SignalBlock undisturbed;
        std::unordered_set<NodeNumber> restored;
        for (const auto& [number, image] : prior->nodes)
            if (number >= 0 && restored.insert(number).second) DB_TRY(write(offsetOf(number), image));
        DB_TRY(write(0, prior->header));
        if (!file_.resize(prior->length).ok() || !file_.sync().ok()) return abandon(kDbDiskError);
        if (const DbStatus status = PreImages::discardFile(preImages_.path(), true); status != kDbOk)
            return abandon(status);
        DB_TRY(writeMarker(false));
    }
    if (preImages_.isActive()) preImages_.forget();
    abandon(kDbOk);  // forgets the cache
    return refresh();
}

DbStatus Pager::viewPriorState() {
    DB_ASSIGN(std::optional<PriorState> prior, PreImages::load(preImages_.path()));
    if (!prior || prior->header.size() != sizeof(Header) || !prior->covers(storedCounter_)) return kDbOk;
    Header header = ByteReader(prior->header).read<Header>().converted();
    if (header.validate() != kDbOk) return kDbOk;
    header.tidy();
    PriorView view{.counter = storedCounter_};
    for (const auto& [number, image] : prior->nodes) view.nodes.emplace(number, image);
    cache_.clear();
    nodes_.forget();
    ++version_;
    header_ = header;
    priorView_ = std::move(view);
    suspect_ = false;
    return kDbOk;
}

DbStatus Pager::beginChange() {
    if (securityLevel_ == kLevelLazy || preImages_.isActive()) return kDbOk;
    // What a lazy bracket held back is not part of this change.
    if (headerChanged_ || cache_.hasChanges()) DB_TRY(flush());
    preImages_.begin(header_);
    return kDbOk;
}

DbStatus Pager::finishWrite() {
    if (!exclusive_ || securityLevel_ == kLevelMarked || markerSet_) DB_TRY(flush());
    return endChange();
}

DbStatus Pager::endChange() {
    const bool durably = securityLevel_ == kLevelMarked && markerSet_;
    if ((std::exchange(grown_, false) && securityLevel_ != kLevelLazy) || durably) {
        if (!file_.sync().ok()) return abandon(kDbDiskError);
    }
    if (headerChanged_ || cache_.hasChanges()) return kDbOk;
    if (const DbStatus status = preImages_.end(); status != kDbOk) return abandon(status);
    // The change is made. A marker that stays only has the next user check the file.
    if (std::exchange(markerSet_, false)) file_.writeAt(kMarkerOffset, bytesOf(Le16(0))).ignore();
    return kDbOk;
}

DbStatus Pager::excludeReaders() {
    return exclusive_ || locks_.excludeReaders(policy_) ? kDbOk : abandon(kDbFileLocked);
}

DbStatus Pager::flush(bool withNodes) {
    if (!headerChanged_ && !cache_.hasChanges()) return kDbOk;
    DB_TRY(excludeReaders());
    if (preImages_.isActive()) {
        const bool durably = securityLevel_ == kLevelMarked;
        if (const DbStatus status = preImages_.write(durably); status != kDbOk) return abandon(status);
    }
    // A change that the next user can undo may end at any write, like one whose writer is killed; one that
    // cannot be undone is not cut short by a signal. Blocking them costs two system calls each time.
    std::optional<SignalBlock> undisturbed;
    if (!preImages_.canUndo()) undisturbed.emplace();
    if (preImages_.isActive() && !markerSet_) {
        DB_TRY(writeMarker(true));
        // A server takes a client's writes in any order until it syncs.
        if (securityLevel_ == kLevelMarked && !file_.sync().ok()) return abandon(kDbDiskError);
    }
    if (std::exchange(headerChanged_, false)) DB_TRY(write(0, bytesOf(header_.converted())));
    return withNodes ? writeNodes(cache_.takeChanges()) : kDbOk;
}

/// Keeps their order. Neighbours on the disk go in one write.
DbStatus Pager::writeNodes(const std::vector<CachedNode*>& nodes) {
    constexpr std::size_t kLongestRun = 32;
    std::array<NodeImage, kLongestRun> run;
    for (std::size_t i = 0; i < nodes.size();) {
        const NodeNumber first = nodes[i]->number;
        int length = 1;
        while (i + length < nodes.size() && length < std::ssize(run) &&
               nodes[i + length]->number - first == length)
            ++length;
        // Most runs are a single node, which goes from where it lies.
        ByteView bytes = nodes[i]->serialize();
        if (length > 1) {
            for (int k = 0; k < length; ++k) run[k] = nodes[i + k]->serialize();
            bytes = bytesOf(run).first(length * kNodeSize);
        }
        i += length;
        if (i < nodes.size()) nodes[i]->prefetch();
        DB_TRY(write(offsetOf(first), bytes));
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
