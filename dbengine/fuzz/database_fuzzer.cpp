// A damaged file is opened, checked, walked, changed, repaired and rebuilt: each gives a status, and ends.

#include "base/file.h"
#include "base/file_system.h"
#include "base/text.h"
#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "dbengine/maintenance.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

constexpr const char* kPath = "C:\\FUZZ.DB";
constexpr const char* kOtherPath = "C:\\OTHER.DB";
constexpr DBSEGMENT kSegments[] = {{kDbKeyShort, 1, 0, true}, {kDbKeyStringNoCase, 0, 5}, {}};
constexpr INDEXLIST kIndexes[] = {{1, kDbKeyString}, {2, kDbKeyShort}, {3, kDbKeySegmented, kSegments}, {}};
constexpr DatabaseKind kKind{dbTag("FUZZ"), 1, 2000, kIndexes};

struct Row {
    explicit Row(int seed = 0) : number(static_cast<std::int16_t>(seed % 5)) {
        name.assignCut(std::to_string(seed * 37 % 101) + std::string(seed % 3 * 110, 'n'));
        fields[3].length = seed % 7 == 0 ? sizeof blob : 10;
    }
    operator DATALIST*() { return fields; }

    FixedText<240> name;
    std::int16_t number;
    char blob[600] = {};
    char stamp[kDbStampSize] = {};
    DATALIST fields[6] = {
        {'S', kDbKeyString, 'U', sizeof name, 1, &name}, {'H', kDbKeyShort, 'D', 2, 2, &number},
        {'X', kDbKeySegmented, 'D', 0, 3, nullptr},      {'B', kDbKeyNone, 'N', sizeof blob, 0, blob},
        {'R', kDbKeyNone, 'N', kDbStampSize, 4, stamp},  {}};
};

Bytes seedFile(DbWordOrder order, int rows) {
    deleteFile(kPath).ignore();
    Database database;
    BCREATE(database, kPath, kDbExclusive, order, kIndexes);
    const DBCUSTOMINFO signature = dbSignature("", kKind.tag, kKind.version);
    DBWRITECUSTOMINFORMATION(database, &signature);
    ADDROOT(database, 2, 2);
    for (int i = 0; i < rows; ++i) DBRECORDADD(database, Row(i));
    database.close();
    return must(readFile(kPath));
}

/// Every record is taken for a row, as a file's schema would describe it.
const DbDescribeStored kRows = [](std::span<const std::uint8_t>) -> const DATALIST* {
    static Row row;
    return row;
};

void use(Database& database) {
    BCHECKEX(database, {}, kRows);
    for (int index = 1; index <= 4; ++index) {
        for (DbSkip step = kDbFirst; database.skip(index, step); step = kDbNext)
            DBRECORDREAD(database, Row());
        for (DbSkip step = kDbLast; database.skip(index, step, Row());) step = kDbPrevious;
    }
    DBSEMAPHORELOCK(database, 1);
    for (int i = 0; i < 12; ++i) {
        Row row(i * 5);
        DBRECORDADD(database, row);
        if (database.find(1, &row.name, static_cast<DbFindMode>(1 + i % 5)))
            DBRECORDUPDATE(database, Row(200 + i));
    }
    for (int i = 0; i < 40 && database.skip(1, i % 2 ? kDbFirst : kDbLast); ++i)
        if (Row row; database.read(row)) DBRECORDDELETE(database, row);
    DROPROOT(database, 2);
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    return {seedFile(kDbIntelOrder, 3), seedFile(kDbIntelOrder, 40), seedFile(kDbOtherOrder, 12)};
}

void fuzzOne(ByteView input) {
    const DbSession session;
    const auto start = [&] {
        must(writeFile(kPath, input));
        deleteFile(kOtherPath).ignore();
    };
    start();
    if (Database database; database.open(session, kPath, kDbAllowUpgrade, kKind)) use(database);
    start();
    _CCHECK(kPath, kOtherPath, kIndexes, {});
    start();
    CCONVERT(kPath, kOtherPath);
    DBREBUILDEX(
        session.get(), kPath, 0, 0, {}, [](PSP*) { return kIndexes; }, kRows);
    if (Database database; BOPEN(database, kPath, kDbReadOnly, kIndexes) == kDbOk)
        BCHECKEX(database, {}, kRows);
}

}  // namespace tamrel
