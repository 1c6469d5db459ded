#include "old_database.h"

#include "dbengine/cursor.h"
#include "dbengine/maintenance.h"

namespace tamrel::taconv {
namespace {

constexpr std::uint16_t kOldVersion = 0x0150;
constexpr int kRecordIndex = 29;  ///< Where the engine keeps the records themselves.
constexpr std::uint16_t kLongestRecord = 0xFFFF;
/// One more than any field can hold. The engine leaves the length of an empty field as it was given.
constexpr std::uint16_t kBlobRoom = 0x7A01;

}  // namespace

bool OldFields::read(Database& database) {
    std::vector<DATALIST> description = fields_;
    Bytes blob(takeBlob_ ? kBlobRoom : 0);
    if (takeBlob_)
        description.push_back({kDbFieldBinary, kDbKeyNone, kDbNotIndexed, kBlobRoom, 0, blob.data()});
    description.emplace_back();
    if (!database.read(description.data())) return false;
    if (!takeBlob_) return true;
    const std::size_t length = description[fields_.size()].length;
    return length <= kBlobRoom && takeBlob_(ByteView(blob).first(length == kBlobRoom ? 0 : length));
}

bool OldDatabase::open(const std::string& path, std::string_view banner, std::uint32_t tag) {
    const DBCUSTOMINFO signature = dbSignature(banner, tag, kOldVersion);
    constexpr std::uint16_t kFlags = kDbExclusive | kDbAllowUpgrade | kDbKeepDanglingKeys;
    return DBUPDATEHEADERFORMAT(path.c_str(), &signature, &signature) == kDbOk &&
           database_.open(session_, path, kFlags, {tag, kOldVersion, kLongestRecord}) &&
           BCHECK(database_) == kDbOk;
}

bool OldDatabase::forEach(int index, const KeyRange& range, const std::function<bool()>& visit) {
    // The key alone says whose a record is, so a neighbour that cannot be read does no harm.
    PSP* const psp = database_;
    DbStatus status = CFIND(psp, index, range.owner.c_str(), 0, nullptr, 0);
    for (; status >= kDbOk; status = CNEXT(psp, index, nullptr, 0)) {
        if (ByteReader(psp->key).text(sizeof psp->key).substr(0, range.length) != range.owner) return true;
        database_.setCurrent(psp->recordPointer);
        if (!visit()) return false;
    }
    return status == kDbNotFound;
}

bool OldDatabase::keysMatchRecords() {
    PSP* const psp = database_;
    Bytes record(kBlobRoom);
    const auto holdsKey = [&] {
        const std::string key(ByteReader(psp->key).text(sizeof psp->key));
        // A key without a record is left to whoever reads it.
        return CFIND(psp, kRecordIndex, "", psp->recordPointer, record.data(), kBlobRoom) != kDbOk ||
               asText(record).substr(0, psp->returnedLength).find(key) != std::string_view::npos;
    };
    for (int index = 1; index <= kDbLastUserIndex; ++index)
        if (!forEach(index, {}, holdsKey)) return false;
    return true;
}

bool OldDatabase::passIdCounterTo(PSP* target) {
    const DbRecordNumber next = database_.psp()->nextRecordNumber;
    return next <= target->nextRecordNumber || CSETREC(target, next) == kDbOk;
}

}  // namespace tamrel::taconv
