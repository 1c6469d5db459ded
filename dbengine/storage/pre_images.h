// The pre-image file beside a database; docs/formats/database.md explains it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/file.h"
#include "storage/node.h"

namespace tamrel::dbengine {

/// What a change found in the file before it began: the header, the length, and each node that it went on
/// to change. Put back, they undo the change however much of it had reached the file.
struct PriorState {
    Bytes header;  ///< As stored, in the file's order.
    std::uint64_t length = 0;
    std::uint32_t firstCounter = 0;  ///< The update counter that the file held.
    std::uint32_t lastCounter = 0;   ///< The highest that the change may have stored.
    std::vector<std::pair<NodeNumber, NodeImage>> nodes;

    /// Whether a file whose stored update counter is `counter` may be in the midst of this change, and not
    /// of a later one by somebody who knew nothing of it.
    bool covers(std::uint32_t counter) const;
};

/// Keeps the pre-images of one change, and writes them to the pre-image file ahead of the change itself.
///
/// A change lasts from the first write bracket that changes something until nothing of it is held back any
/// more: in a shared file that is the end of the outermost bracket, in an exclusive one at a lazy level it
/// may be the close.
class PreImages {
public:
    /// As preImagePathOf().
    static std::string pathFor(std::string_view database);
    /// The change that a pre-image file describes, if it describes one. Damage in the file counts as none.
    static DbResult<std::optional<PriorState>> load(std::string_view path);
    /// Makes the pre-image file describe no change. Nothing to do if it does not exist.
    static DbStatus discardFile(std::string_view path, bool durably);

    explicit PreImages(std::string path) : path_(std::move(path)) {}
    /// Deletes the pre-image file unless it describes a change or somebody has it open. For a caller who
    /// has the file alone; a writer who comes later makes it anew.
    void tidyAway();

    const std::string& path() const { return path_; }
    /// Whether this process has the pre-image file open, which it keeps from its first change on.
    bool isOpen() const { return file_.isOpen(); }
    bool isActive() const { return active_; }
    /// Whether any of it has reached the pre-image file.
    bool isWritten() const { return written_; }
    /// Whether whatever the change has written so far can be undone: after write(), unless the file could
    /// not be made.
    bool canUndo() const { return active_ && !unavailable_; }

    /// Starts a change of a file whose stored header is `header`.
    void begin(const Header& header);
    /// The change may store this update counter.
    void reach(std::uint32_t counter) { lastCounter_ = counter; }
    /// Whether the node needs its image kept before it changes: it was in use, and nothing kept it yet.
    bool wants(NodeNumber number) const {
        return active_ && !unavailable_ && number < usedNodes_ && !kept_.contains(number);
    }
    void keep(NodeNumber number, const NodeImage& image);
    /// Writes what it has not written yet, and with `durably` waits until it is on the disk. If the pre-image
    /// file cannot be made, as where a user may change files but not make them, the change goes on without.
    DbStatus write(bool durably);
    /// Ends the change. Once it had reached the pre-image file, that is told that it no longer counts.
    DbStatus end();
    /// Ends the change without a word to the pre-image file, which somebody else has seen to.
    void forget() { active_ = written_ = false; }

private:
    DbStatus open();
    /// Into the start of the buffer.
    void head(Bytes& buffer) const;

    std::string path_;
    File file_;
    bool active_ = false;
    bool written_ = false;
    bool unavailable_ = false;
    std::uint32_t salt_ = 0;
    Bytes header_;
    NodeNumber usedNodes_ = 0;
    std::uint64_t length_ = 0;
    std::uint32_t firstCounter_ = 0;
    std::uint32_t lastCounter_ = 0;
    std::uint32_t writtenCounter_ = 0;
    std::uint64_t end_ = 0;  ///< Where the next node goes in the pre-image file.
    std::unordered_set<NodeNumber> kept_;
    std::vector<std::pair<NodeNumber, NodeImage>> pending_;
    Bytes buffer_;
};

}  // namespace tamrel::dbengine
