/*
 * Treats arbitrary bytes as a transfer file and asserts that whatever opens can be walked both
 * ways and appended to. The seed is a small valid file with an ordinary record, a deleted one and
 * an end mark.
 */
#include <cassert>

#include "base/file.h"
#include "teftfile/transfer_file.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

constexpr std::string_view kPath = "C:\\FUZZ.TRF";
constexpr std::string_view kTag = "MLD";

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    TransferFile file;
    std::uint32_t second = 0;
    const bool made =
        file.create(kPath, kTag) == kTFileOk && file.writeRecord(1, 0, asBytes("licence")) == kTFileOk &&
        file.writeRecord(2, 1, asBytes("gone"), &second) == kTFileOk &&
        file.writeRecord(kTFileEndMark, 0, {}) == kTFileOk && file.deleteRecord(second) == kTFileOk;
    assert(made);
    return {must(readFile(kPath))};
}

void fuzzOne(ByteView input) {
    must(writeFile(kPath, input));
    TransferFile file;
    if (file.open(kPath, kTag) != kTFileOk) return;

    TFileRecordHeader header;
    Bytes data;
    int forwards = 0;
    while (file.readWholeRecord(header, data) == kTFileOk) ++forwards;
    int backwards = 0;
    while (file.previousRecord() == kTFileOk) ++backwards;
    // Reading may have stopped at damage and not at the end, but a failed call keeps its position,
    // so stepping back must meet the same records. The seed gives 2 both ways, without the deleted
    // record.
    assert(backwards == forwards);

    // Whatever lies before it, a new record reads back.
    if (file.writeRecord(7, 0, input) != kTFileOk) return;
    const bool readBack = file.previousRecord() == kTFileOk && file.readWholeRecord(header, data) == kTFileOk;
    assert(readBack && data == toBytes(input));
}

}  // namespace tamrel
