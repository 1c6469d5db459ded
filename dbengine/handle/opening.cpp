/*
 * Opens a file by path into a Connection, and writes new ones. An open goes through a pager and a
 * log on; if that reports the old format and the flags allow an upgrade, the file is rewritten
 * with a longer prefix and opened once more. Both the rewrite and the creation of a file build a
 * complete replacement first and publish it as their last step, so a failure before that leaves
 * the path as it was.
 */
#include "handle/opening.h"

#include "base/file_system.h"

namespace tamrel::dbengine {
namespace {

/// Rewrites a file whose nodes follow a prefix of 1024 bytes. On failure it stays as it was.
DbStatus autoUpgrade(std::string_view path) {
    constexpr std::uint64_t kShortPrefixSize = 1024;
    constexpr std::size_t kPieceSize = 64 * kNodeSize;

    Result<File> old = File::open(path, {Access::kReadWrite, Deny::kAll});
    // Each failure in this function comes out as kDbOldFormat, the status that led here, so
    // connect() reports the file as still unconverted.
    if (!old) return kDbOldFormat;
    auto [header, status] = readHeader(*old);
    if (status != kDbOk) return kDbOldFormat;
    if (header.validate() == kDbOk) return kDbOk;  // somebody else was quicker
    if (header.format != Header::kShortPrefixFormat) return kDbOldFormat;

    Result<FileReplacement> replacement = FileReplacement::begin(path);
    if (!replacement) return kDbOldFormat;
    header.format = Header::kCurrentFormat;
    // The header goes back to the file's word order and becomes the first piece, which the loop
    // writes before it reads any node. Since the nodes are read from byte 1024 on, each one moves
    // by kPrefixSize - 1024 bytes.
    Bytes piece = ByteWriter().write(header.converted()).padTo(kPrefixSize).take();
    // Writes first and reads afterwards, so a read that gives no bytes leaves the piece empty and
    // ends the loop.
    for (std::uint64_t offset = kShortPrefixSize; !piece.empty();) {
        if (!replacement->file().write(piece).ok()) return kDbOldFormat;
        piece.resize(kPieceSize);
        const Result<std::size_t> count = old->readAt(offset, piece);
        if (!count) return kDbOldFormat;
        piece.resize(*count);
        offset += *count;
    }
    return replacement->commitOver(*old).ok() ? kDbOk : kDbOldFormat;
}

ConnectionResult connectOnce(std::string_view path, std::uint16_t flags,
                             std::shared_ptr<const Settings> settings, OpenBracket bracket) {
    const bool readOnly = flags & kDbReadOnly;
    DB_ASSIGN(std::shared_ptr<Pager> pager, Pager::open(path, !readOnly, flags & kDbExclusive));
    auto connection = std::make_shared<Connection>(std::move(pager), std::move(settings), readOnly);
    // A lock met while logging on gets a status of its own, so that the caller can tell it from
    // kDbFileLocked on a file already open.
    DB_TRY(renamed(connection->logOn(bracket == OpenBracket::kKeep), kDbFileLocked, kDbLockedAtOpen));
    return connection;
}

}  // namespace

ConnectionResult connect(std::string_view path, std::uint16_t flags, std::shared_ptr<const Settings> settings,
                         OpenBracket bracket) {
    ConnectionResult result = connectOnce(path, flags, settings, bracket);
    if (result.status != kDbOldFormat || !(flags & kDbAllowUpgrade)) return result;
    DB_TRY(autoUpgrade(path));
    // There is no third attempt: if this open gives kDbOldFormat again, the caller gets that
    // status.
    return connectOnce(path, flags, settings, bracket);
}

DbResult<Header> headerFor(WordOrder order, const INDEXLIST* indexes) {
    Header header = Header::forNewFile(order);
    // The list ends at the entry with index 0. A null list leaves the key types of a new file, and
    // of two entries for one index the later wins.
    for (; indexes && indexes->index != 0; ++indexes) {
        // Must come before the assignment, because the index is used as a subscript of keyTypes.
        DB_TRY(checkIndexEntry(*indexes));
        header.keyTypes[indexes->index] = indexes->keyType;
    }
    return header;
}

DbStatus writeEmptyDatabase(File& file, Header header) {
    constexpr int kRootAndRoomForASplit = 3;
    header.nodeCount = kRootAndRoomForASplit;
    Node root;
    root.reset(header.order(), 0);
    ByteWriter image;
    // Node 0, the empty root, follows the prefix. The last padding reaches to where node 3 would
    // begin, so nodes 1 and 2 lie within the file and its length agrees with nodeCount.
    image.write(header.converted())
        .padTo(kPrefixSize)
        .bytes(root.serialize())
        .padTo(offsetOf(header.nodeCount));
    return writeStatus(file.writeAt(0, image.view()));
}

DbStatus createDatabase(std::string_view path, const Header& header) {
    if (fileExists(path)) return kDbFileExists;
    Result<FileReplacement> draft = FileReplacement::begin(path);
    if (!draft) return kDbFailed;
    DB_TRY(writeEmptyDatabase(draft->file(), header));
    // A file may have appeared under this path since the check at the top; the commit notices
    // that, and it gets the same status.
    const Status published = draft->commitAsNew();
    return published.error() == Error::kAlreadyExists ? kDbFileExists : writeStatus(published);
}

DbStatus checkIndexEntry(const INDEXLIST& entry) {
    // Index 0 passes, but headerFor() stops before it, as it marks the end of a list.
    if (entry.index > kDbLastUserIndex) return kDbBadIndexNumber;
    return entry.keyType > kDbLastKeyType ? kDbBadIndexType : kDbOk;
}

DbResult<Header> readHeader(const File& file) {
    Header header;
    if (!file.readExactlyAt(0, writableBytesOf(header)).ok()) return kDbReadError;
    return header.converted();
}

}  // namespace tamrel::dbengine
