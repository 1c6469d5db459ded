#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "dbengine/types.h"
#include "index_set.h"
#include "tefdb/types.h"

namespace tamrel::tefdb {

/// Carries records between field buffers and the engine. It is the only maker of a table's record
/// description. The descriptors are used in place: their buffers and lengths may change between calls, the
/// rest may not. Each call leaves the engine's status in the handle.
class RecordBinding {
public:
    /// kTdbBadFieldType or kTdbUnknownIndex when a descriptor is unusable.
    TdbStatus bind(std::span<SCHMFLDINFO> fields, const IndexSet& indexes);
    std::span<SCHMFLDINFO> fields() const { return fields_; }

    /// `operation` is the engine's add, update or delete.
    bool write(PSP* psp, bool (*operation)(PSP*, DATALIST*));
    /// A record that is marked deleted is read too, but answers false with kDbRecordDeleted.
    bool read(PSP* psp);
    /// Whether the current record can be read, marked deleted or not. The fields keep their values.
    bool exists(PSP* psp);
    bool find(PSP* psp, std::uint32_t index, const void* key, int mode, DbKeyType keyType,
              std::uint16_t keyLength);
    bool skip(PSP* psp, std::uint32_t index, int direction);

    /// The description under which records are read, which is that under which they are stored.
    const DATALIST* readingDescription() { return describeForReading(); }

    /// Whether find() and skip() read the record, as the engine must to pass over deleted ones.
    bool movingReads(const PSP* psp) const;

private:
    DATALIST* describeForReading();
    void finishReading();
    DATALIST* describeForMoving(const PSP* psp);
    bool finishMoving(const PSP* psp, bool moved);

    /// Where the engine puts a value that cannot go straight to its field.
    struct Staging {
        std::uint32_t number = 0;
        std::unique_ptr<std::uint8_t[]> binary;
    };

    std::span<SCHMFLDINFO> fields_;
    std::vector<DATALIST> description_;
    std::vector<Staging> staging_;
    bool hasUsableStamp_ = false;
};

}  // namespace tamrel::tefdb
