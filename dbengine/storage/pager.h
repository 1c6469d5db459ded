#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "base/file.h"
#include "storage/file_locks.h"
#include "storage/node_cache.h"

namespace tamrel::dbengine {

/// When changes reach the disk. In a shared file they always do at the end of the outermost write bracket.
enum SecurityLevel {
    kLevelLazy = 0,  ///< At eviction and close, and a grown file is not synced.
    kLevelHeaderAtOnce = 1,
    kLevelLeavesAtOnce = 2,
    kLevelNodesAtOnce = 3,
    kLevelMarked = 4,  ///< At the end of the bracket, under the write-in-progress marker.
};

/// One open file as all the handles of this process see it: its header, its cached nodes and its brackets.
///
/// Header and nodes may be read inside a bracket, and changed inside a write bracket. A change reaches the
/// disk as marker, header, newly taken nodes, other nodes; the marker is cleared only after all of them. So
/// whoever finds neither a new update counter nor the marker may trust the cache.
class Pager {
public:
    /// The file's pager, which is made if no other handle has it open.
    static DbResult<std::shared_ptr<Pager>> open(std::string_view path, bool writable, bool exclusive);
    /// For a file that is open with Deny::kAll, if `exclusive`.
    Pager(File file, bool exclusive) : file_(std::move(file)), exclusive_(exclusive) {}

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

    /// A writer did not finish, and nobody here has checked the file since.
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

    /// Grows the file until it has so many nodes that were never used.
    DbStatus reserve(int nodes);
    /// An empty node for a tree. The nodes in the cache must be fit to be written.
    DbResult<CachedNode*> take(int tree, int level);
    void release(CachedNode& node);

private:
    DbStatus refresh();
    DbStatus prepare();
    DbStatus finishWrite();
    DbStatus excludeReaders();
    DbStatus flush(bool withNodes = true);
    DbStatus writeNodes(const std::vector<CachedNode*>& nodes);
    DbStatus writeMarker(bool set);
    /// A failure abandons the change.
    DbStatus write(std::uint64_t offset, ByteView bytes);
    DbResult<CachedNode*> takeFromFreeChain();

    File file_;
    FileLocks locks_{file_};
    bool exclusive_;

    Header header_;
    NodeCache cache_;
    std::uint64_t version_ = 1;
    bool loaded_ = false;
    bool headerChanged_ = false;
    bool grown_ = false;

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
