#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "base/file.h"
#include "base/file_view.h"
#include "base/process.h"
#include "storage/file_locks.h"
#include "storage/node_cache.h"
#include "storage/pre_images.h"

namespace tamrel::dbengine {

/// When changes reach the disk, and what survives whom. In a shared file changes always reach the disk at
/// the end of the outermost write bracket. docs/formats/database.md says what each level promises.
enum SecurityLevel {
    kLevelLazy = 0,  ///< At eviction and close. No pre-images, and a grown file is not synced.
    kLevelHeaderAtOnce = 1,
    kLevelLeavesAtOnce = 2,
    kLevelNodesAtOnce = 3,
    kLevelMarked = 4,  ///< At the end of the bracket, with every step synced.
};

/// One open file as all the handles of this process see it: its header, its cached nodes and its brackets.
///
/// Header and nodes may be read inside a bracket, and changed inside a write bracket. Above the lazy level a
/// change is all or nothing: before any of it reaches the file, the prior images of the nodes and header
/// that it changes go to the pre-image file, and the write-in-progress marker is set. Then come header,
/// newly taken nodes, other nodes; once they are all written the pre-images are discarded, and last the
/// marker is cleared. Whoever finds the marker set while holding a lock knows that its writer died, and
/// puts the pre-images back. So whoever finds neither a new update counter nor the marker may trust the
/// cache.
class Pager {
public:
    /// The file's pager, which is made if no other handle has it open.
    static DbResult<std::shared_ptr<Pager>> open(std::string_view path, bool writable, bool exclusive);
    /// For a file that is open with Deny::kAll, if `exclusive`.
    Pager(File file, bool exclusive)
        : file_(std::move(file)),
          exclusive_(exclusive),
          owner_(currentProcessId()),
          preImages_(PreImages::pathFor(file_.path())) {}
    Pager(const Pager&) = delete;
    /// Leaves the pre-image file for the next writer, unless the file was open exclusively.
    ~Pager();

    /// The number of nodes that each pager keeps. False while any file is open.
    static bool setCacheSize(std::size_t nodes);

    File& file() { return file_; }
    FileLocks& locks() { return locks_; }
    bool isExclusive() const { return exclusive_; }

    // Brackets nest in any order. Beginning one evicts.
    DbStatus beginRead(const LockPolicy& policy);
    void endRead();
    DbStatus beginWrite(const LockPolicy& policy, int securityLevel);
    DbStatus endWrite();
    /// Forgets all that is not written. Everything fails with `reason` until the outermost write bracket
    /// ends.
    DbStatus abandon(DbStatus reason);
    /// Writes what an exclusive file has held back.
    DbStatus commit();
    /// Inside a write bracket: writes the header now, ahead of the nodes.
    DbStatus writeHeader();

    /// A writer did not finish, left no pre-images to undo it, and nobody here has checked the file since.
    bool isSuspect() const { return suspect_; }
    void markChecked();
    /// Lets an exclusive handle work on a suspect file, whose marker then stays as it is.
    void overlookMarker() { suspect_ = markerSet_ = false; }

    const Header& header() const { return header_; }
    Header& changeHeader();
    WordOrder order() const { return header_.order(); }
    /// Differs whenever any node may have changed.
    std::uint64_t version() const { return version_; }

    /// The node must be on `level`. The pointer is valid until the next eviction.
    DbResult<CachedNode*> nodeRead(NodeNumber number, int level);
    /// The node's bytes, past the cache unless it is changed there.
    DbStatus readImage(NodeNumber number, NodeImage& image);
    /// Brings the cache down to its size, which ends the validity of all pointers to nodes.
    DbStatus evict();
    /// To be called before a node is changed.
    void change(CachedNode& node);

    /// Grows the file unless so many nodes are free or were never used.
    DbStatus reserve(int nodes);
    /// An empty node for a tree. The nodes in the cache must be fit to be written.
    DbResult<CachedNode*> take(int tree, int level);
    void release(CachedNode& node);

private:
    DbStatus refresh();
    DbStatus prepare();
    /// Puts back what a writer that died had changed, if it left its pre-images.
    DbStatus recover(const LockPolicy& policy);
    /// For the holder of the write lock, who keeps the readers out.
    DbStatus rollBack();
    /// For a reader who may not write: the file as it was before the dead writer's change, in memory.
    DbStatus viewPriorState();
    /// A node's bytes as the file holds them, or as the reader's view of the prior state has them.
    DbStatus readStored(NodeNumber number, NodeImage& image);
    DbStatus beginChange();
    DbStatus finishWrite();
    /// Once nothing is held back any more, the change is over.
    DbStatus endChange();
    /// Adds at least `nodes` to the free chain, and a step more.
    DbStatus grow(int nodes);
    DbStatus excludeReaders();
    DbStatus flush(bool withNodes = true);
    DbStatus writeNodes(const std::vector<CachedNode*>& nodes);
    DbStatus writeMarker(bool set);
    /// A failure abandons the change.
    DbStatus write(std::uint64_t offset, ByteView bytes);
    DbResult<CachedNode*> takeFromFreeChain();

    File file_;
    FileLocks locks_{file_};
    /// The nodes, read without a system call where the file is on a local disk. Whoever shortens the file
    /// keeps the readers out, and a reader looks at its size again whenever it finds the header changed.
    FileView nodes_{file_, offsetOf(0)};
    bool exclusive_;
    ProcessId owner_;  ///< A forked child that inherits this must leave the file alone.

    Header header_;
    NodeCache cache_;
    std::uint64_t version_ = 1;
    bool loaded_ = false;
    bool headerChanged_ = false;
    bool grown_ = false;

    PreImages preImages_;
    struct PriorView {
        std::uint32_t counter = 0;  ///< That the dead writer left in the file.
        std::unordered_map<NodeNumber, NodeImage> nodes;
    };
    std::optional<PriorView> priorView_;
    bool markerSet_ = false;
    bool suspect_ = false;
    std::uint32_t storedCounter_ = 0;
    std::optional<std::uint32_t> checkedCounter_;

    int readDepth_ = 0;
    int writeDepth_ = 0;
    LockPolicy policy_;  // these two are of the outermost write bracket
    int securityLevel_ = kLevelMarked;
    DbStatus failure_ = kDbOk;
};

}  // namespace tamrel::dbengine
