#include "storage/pre_images.h"

#include <bit>
#include <random>

#include "base/file_system.h"
#include "dbengine/database.h"

namespace tamrel::dbengine {
namespace {

constexpr char kMagic[8] = {'P', 'R', 'E', 'I', 'M', 'A', 'G', 'E'};
constexpr std::uint64_t kFirstNodeOffset = 1024;

/// The head of the file: which change it describes, and the file's header and length before it.
struct Head {
    char magic[8] = {};
    Le32 salt = 0;
    Le32 firstCounter = 0;
    Le32 lastCounter = 0;
    Le32 reserved = 0;
    LittleEndian<std::uint64_t> length = 0;
    std::uint8_t header[sizeof(Header)] = {};
    Le32 check = 0;
};
static_assert(sizeof(Head) == 548);

struct NodeRecord {
    LeInt32 number = 0;
    NodeImage image{};
    Le32 check = 0;
};
static_assert(sizeof(NodeRecord) == 1032);

/// Differs for each change, so that what an earlier change left further on in the file is never taken for
/// part of this one. Four lanes, since a single chain of multiplications would cost more than the write.
std::uint32_t checksum(std::uint32_t salt, ByteView bytes) {
    constexpr std::uint64_t kPrime = 0x100000001B3;
    std::uint64_t lanes[4] = {0xCBF29CE484222325 ^ salt, 0x84222325CBF29CE4, 0x9E3779B97F4A7C15, salt};
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        for (int lane = 0; lane < 4; ++lane) {
            std::uint64_t word;
            std::memcpy(&word, bytes.data() + at + 8 * lane, sizeof word);
            lanes[lane] = (lanes[lane] ^ word) * kPrime;
            lanes[lane] ^= lanes[lane] >> 29;
        }
    }
    std::uint64_t hash =
        lanes[0] ^ std::rotl(lanes[1], 16) ^ std::rotl(lanes[2], 32) ^ std::rotl(lanes[3], 48);
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ bytes[at]) * kPrime;
        hash ^= hash >> 29;
    }
    hash = (hash ^ bytes.size()) * kPrime;
    return static_cast<std::uint32_t>(hash ^ hash >> 32);
}

template <typename T>
std::uint32_t checksumOf(std::uint32_t salt, const T& record) {
    return checksum(salt, bytesOf(record).first(offsetof(T, check)));
}

std::uint32_t newSalt() {
    static std::mt19937 random{std::random_device{}()};
    return static_cast<std::uint32_t>(random());
}

/// The counter that follows `counter`; it is never 0.
std::uint32_t following(std::uint32_t counter) {
    return counter == 0xFFFFFFFF ? 1 : counter + 1;
}

/// The head, if it describes a change.
DbResult<std::optional<Head>> headOf(const File& file) {
    Head head;
    const Result<std::size_t> read = file.readAt(0, writableBytesOf(head));
    if (!read) return kDbReadError;
    if (*read < sizeof head || std::memcmp(head.magic, kMagic, sizeof kMagic) != 0 ||
        head.check != checksumOf(head.salt, head))
        return std::optional<Head>();
    return std::optional(head);
}

}  // namespace

bool PriorState::covers(std::uint32_t counter) const {
    // A change of several brackets raises the counter once for each.
    for (std::uint32_t at = firstCounter;; at = following(at)) {
        if (at == counter) return true;
        if (at == lastCounter) return false;
    }
}

std::string PreImages::pathFor(std::string_view database) {
    return preImagePathOf(database);
}

DbResult<std::optional<PriorState>> PreImages::load(std::string_view path) {
    if (!fileExists(path)) return std::optional<PriorState>();
    Result<File> file = File::open(path);
    if (!file) return kDbReadError;
    DB_ASSIGN(const std::optional<Head> described, headOf(*file));
    if (!described) return std::optional<PriorState>();
    const Head& head = *described;

    PriorState prior{.header = toBytes(head.header),
                     .length = head.length,
                     .firstCounter = head.firstCounter,
                     .lastCounter = head.lastCounter};
    // The nodes run on until one was not written whole.
    for (std::uint64_t at = kFirstNodeOffset;; at += sizeof(NodeRecord)) {
        NodeRecord record;
        const Result<std::size_t> got = file->readAt(at, writableBytesOf(record));
        if (!got) return kDbReadError;
        if (*got < sizeof record || record.check != checksumOf(head.salt, record)) break;
        prior.nodes.emplace_back(record.number, record.image);
    }
    return std::optional(std::move(prior));
}

DbStatus PreImages::discardFile(std::string_view path, bool durably) {
    if (!fileExists(path)) return kDbOk;
    Result<File> file = File::open(path, {Access::kReadWrite});
    if (!file) return kDbDiskError;
    DB_TRY(writeStatus(file->writeAt(0, Bytes(sizeof kMagic))));
    return durably ? writeStatus(file->sync()) : kDbOk;
}

void PreImages::tidyAway() {
    // Through this process's own open, if it has one: nobody deletes the file while it is open.
    bool describesNone = false;
    if (file_.isOpen()) {
        const DbResult<std::optional<Head>> head = headOf(file_);
        describesNone = head.status == kDbOk && !head.value;
        file_.close();
    } else {
        const DbResult<std::optional<PriorState>> prior = load(path_);
        describesNone = prior.status == kDbOk && !prior.value;
    }
    if (describesNone) deleteFile(path_).ignore();
}

void PreImages::begin(const Header& header) {
    assert(!active_);
    active_ = true;
    written_ = unavailable_ = false;
    salt_ = newSalt();
    header_ = toBytes(bytesOf(header.converted()));
    // Spare nodes behind those in use may be left as they are, and the length takes those that grow.
    usedNodes_ = header.nextNode;
    length_ = offsetOf(header.nodeCount);
    firstCounter_ = lastCounter_ = header.updateCounter;
    writtenCounter_ = 0;
    end_ = kFirstNodeOffset;
    kept_.clear();
    pending_.clear();
}

void PreImages::keep(NodeNumber number, const NodeImage& image) {
    assert(wants(number));
    kept_.insert(number);
    pending_.emplace_back(number, image);
}

DbStatus PreImages::write(bool durably) {
    assert(active_);
    if (unavailable_ || (written_ && pending_.empty() && writtenCounter_ == lastCounter_)) return kDbOk;
    if (open() != kDbOk) {
        // Without pre-images a change is as safe as before, unless a pre-image file that names this counter
        // lies there: should the change die, its next user would put those stale images back over it.
        const DbResult<std::optional<PriorState>> lying = load(path_);
        if (lying.status != kDbOk || (lying.value && lying.value->covers(firstCounter_))) return kDbDiskError;
        unavailable_ = true;
        pending_.clear();
        return kDbOk;
    }
    // The first write of a change is one: the head, and the nodes behind it.
    const std::size_t start = written_ ? 0 : kFirstNodeOffset;
    buffer_.assign(start, 0);
    if (!written_) head(buffer_);
    buffer_.resize(start + pending_.size() * sizeof(NodeRecord));
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        NodeRecord record{.number = pending_[i].first, .image = pending_[i].second};
        record.check = checksumOf(salt_, record);
        std::memcpy(buffer_.data() + start + i * sizeof record, &record, sizeof record);
    }
    if (!written_) {
        DB_TRY(writeStatus(file_.writeAt(0, buffer_)));
    } else {
        // The nodes first: until the head names a later counter, the file is not yet told of them.
        if (!pending_.empty()) DB_TRY(writeStatus(file_.writeAt(end_, buffer_)));
        if (writtenCounter_ != lastCounter_) {
            buffer_.assign(sizeof(Head), 0);
            head(buffer_);
            DB_TRY(writeStatus(file_.writeAt(0, buffer_)));
        }
    }
    end_ += pending_.size() * sizeof(NodeRecord);
    written_ = true;
    writtenCounter_ = lastCounter_;
    pending_.clear();
    return durably ? writeStatus(file_.sync()) : kDbOk;
}

DbStatus PreImages::end() {
    const bool wasWritten = active_ && written_;
    active_ = written_ = false;
    kept_.clear();
    pending_.clear();
    if (!wasWritten) return kDbOk;
    // Whoever finds the head so can trust the database.
    return writeStatus(file_.writeAt(0, Bytes(sizeof kMagic)));
}

DbStatus PreImages::open() {
    if (file_.isOpen()) return kDbOk;
    // Mostly it is there from an earlier change. Opened as one that exists, it costs no looks at the
    // directory, and leaves this process's knowledge of the directory's names as it was.
    Result<File> file = File::open(path_, {Access::kReadWrite, Deny::kNone, Creation::kOpenExisting});
    if (!file && file.error() == Error::kFileNotFound)
        file = File::open(path_, {Access::kReadWrite, Deny::kNone, Creation::kOpenOrCreate});
    if (!file) return file.error() == Error::kDiskFull ? kDbDiskFull : kDbDiskError;
    file_ = *std::move(file);
    return kDbOk;
}

void PreImages::head(Bytes& buffer) const {
    Head head;
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.salt = salt_;
    head.firstCounter = firstCounter_;
    head.lastCounter = lastCounter_;
    head.length = length_;
    std::memcpy(head.header, header_.data(), sizeof head.header);
    head.check = checksumOf(salt_, head);
    std::memcpy(buffer.data(), &head, sizeof head);
}

}  // namespace tamrel::dbengine
