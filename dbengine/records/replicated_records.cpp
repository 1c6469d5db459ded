#include "records/replicated_records.h"

namespace tamrel::dbengine {
namespace {

enum StampOffset { kStatus = 0, kSite = 1, kSiteEnd = 4, kIdentifyingIndex = 6 };

}  // namespace

DATALIST* Stamp::findIn(Description fields) {
    for (DATALIST& field : fields)
        if (field.type == kDbFieldStamp && field.length == kDbStampSize && field.value) return &field;
    return nullptr;
}

void Stamp::retype(DATALIST& entry) {
    entry.type = kDbFieldString;
    entry.keyType = kDbKeyText;
    entry.unique = kDbDuplicates;
}

int Stamp::identifyingIndex() const {
    return static_cast<std::int16_t>(WordOrder().load16(bytes_ + kIdentifyingIndex));
}

void Stamp::mark(char status) {
    bytes_[kStatus] = static_cast<std::uint8_t>(status);
    if (!keepSite_) bytes_[kSite] = 0;
}

void Stamp::prepareForNewRecord() {
    mark(kDbStampPresent);
    WordOrder().store16(bytes_ + kSiteEnd, 0);
    WordOrder().store16(bytes_ + kIdentifyingIndex, 0xFFFF);
}

ReplicatedRecords::ReplicatedRecords(Connection& connection, PSP& psp, DATALIST* description)
    : connection_(connection),
      psp_(psp),
      records_(connection, psp),
      fields_(fieldsOf(description)),
      stampEntry_(Stamp::findIn(fields_)) {
    if (!stampEntry_) return;
    callersEntry_ = *stampEntry_;
    if (marksRecords(fields_, psp)) stamp_.emplace(*stampEntry_, psp);
    Stamp::retype(*stampEntry_);
}

ReplicatedRecords::~ReplicatedRecords() {
    if (stampEntry_) *stampEntry_ = callersEntry_;
}

bool ReplicatedRecords::marksRecords(Description fields, const PSP& psp) {
    return !(psp.flags & kDbRawStamps) && uniqueFieldOf(fields, -1);
}

DbStatus ReplicatedRecords::add() {
    if (!stamp_) return records_.add(fields_);
    return connection_.writing([&] {
        const DbStatus twin = findTwin(stamp_->identifyingIndex());
        if (twin == kDbOk) return update();
        if (!isMissing(twin)) return twin;
        stamp_->prepareForNewRecord();
        return records_.add(fields_);
    });
}

DbStatus ReplicatedRecords::update() {
    if (stamp_) stamp_->mark(kDbStampPresent);
    return records_.update(fields_);
}

DbStatus ReplicatedRecords::remove() {
    if (!stamp_) return records_.remove(fields_);
    return connection_.writing([&] {
        const DbStatus twin = findTwin(stamp_->identifyingIndex());
        if (twin != kDbOk && !isMissing(twin)) return twin;
        if (twin != kDbOk || stamp_->status() == kDbStampPresent) return records_.remove(fields_);
        if (stamp_->status() == kDbStampDeleted) return kDbOk;
        stamp_->mark(kDbStampDeleted);
        return records_.update(fields_);
    });
}

DbStatus ReplicatedRecords::read() {
    DB_ASSIGN(const FieldValues values, records_.fetch(fields_));
    values.copyTo(fields_);
    return isMarked(values) ? kDbRecordDeleted : kDbOk;
}

DbStatus ReplicatedRecords::find(int index, ByteView key, int mode) {
    const DbStatus found = records_.find(index, key, mode);
    if (!stamp_ || found < 0) return found;

    const bool forward = mode <= kDbGreaterOrEqual;
    DbStatus status = readIfLive();
    while (status == kDbRecordDeleted) {
        const DbStatus moved = records_.skip(index, forward ? kDbNext : kDbPrevious);
        DB_TRY(renamed(moved, kDbNotFound, kDbRecordDeleted));
        if (mode == kDbEqual && !connection_.index(index).cursorHasKey(key)) {
            psp_.currentRecord = kDbNoRecord;
            return kDbRecordDeleted;
        }
        status = readIfLive();
    }
    if (status != kDbOk || mode == kDbGreater || mode == kDbLess) return status;
    if (connection_.index(index).cursorHasKey(key)) return kDbOk;
    return forward ? kDbGreaterKey : kDbSmallerKey;
}

DbStatus ReplicatedRecords::skip(int index, int direction) {
    if (!stamp_) return records_.skip(index, direction);
    return connection_.reading([&] {
        for (;; direction = direction == kDbFirst || direction == kDbNext ? kDbNext : kDbPrevious) {
            DB_TRY(records_.skip(index, direction));
            if (const DbStatus status = readIfLive(); status != kDbRecordDeleted) return status;
        }
    });
}

DbStatus ReplicatedRecords::findTwin(int uniqueIndex) {
    const DATALIST* field = uniqueFieldOf(fields_, uniqueIndex);
    if (!field) return kDbBadDescription;
    return connection_.reading([&]() -> DbStatus {
        DB_TRY(checkDescription(fields_, connection_.keys(), Use::kRead));
        DB_ASSIGN(const Key key,
                  FieldValues::ofVariables(fields_).keyOf(field - fields_.data(), connection_.keys()));
        DB_TRY(records_.find(field->index, key.view(), kDbEqual));
        return records_.load();
    });
}

bool ReplicatedRecords::isMarked(const FieldValues& values) const {
    return stamp_ && asText(values[stampEntry_ - fields_.data()]).starts_with(kDbStampDeleted);
}

DbStatus ReplicatedRecords::readIfLive() {
    // A marked record must not reach the description, whose binary lengths it would replace.
    DB_ASSIGN(const FieldValues values, records_.fetch(fields_));
    if (isMarked(values)) return kDbRecordDeleted;
    values.copyTo(fields_);
    return kDbOk;
}

}  // namespace tamrel::dbengine
