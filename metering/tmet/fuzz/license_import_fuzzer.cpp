// The input is a row of records, each its type in one byte and then as many bytes as that type has.

#include <cassert>

#include "base/file_system.h"
#include "license_entries.h"
#include "license_import.h"
#include "metering_testing/metered_site.h"
#include "testing/fuzz.h"

namespace tamrel {
namespace {

// Indexed by record type; type 0 is a record of one byte.
constexpr std::size_t kSizes[] = {1, kLicenseTransferSize, kAuthorizationTransferSize, kSuiteTransferSize};

template <class Row>
void append(ByteWriter& input, std::uint8_t type, const Row& row) {
    // Pads the row to its type's full transfer size. The row must not be larger than that, as the
    // subtraction is unsigned.
    input.u8(type).write(row).zeros(kSizes[type] - sizeof row);
}

}  // namespace

std::vector<Bytes> fuzzSeeds() {
    LicenseRow editor = MeteredSite::describe("Editor", 1, kLicenseEnforced);
    editor.id.assignCut("LON00000001");
    ByteWriter input;
    append(input, 1, editor);
    append(input, 2, AuthorizationRow{.objectType = kNetObjectAddress});
    // The explicit type makes sizeof in append that of LicenseRow.
    append<LicenseRow>(input, 1, MeteredSite::describe("Office", 1, 0, LicensePolicy::kSuite));
    append(input, 3, SuiteRow{.componentId = editor.id});
    return {input.take()};
}

void fuzzOne(ByteView input) {
    TransferFile file;
    bool isWritten = file.create("C:\\FUZZ.MLD", "MLD") == kTFileOk;
    for (ByteReader records(input); !records.atEnd();) {
        // The remainder turns any byte into a valid index: 6 becomes type 2.
        const std::uint16_t type = records.u8() % std::size(kSizes);
        isWritten &= file.writeRecord(type, 0, records.bytes(kSizes[type])) == kTFileOk;
    }
    assert(isWritten);
    // Reading has to start at the first record, not where writing ended.
    file.rewind();
    const auto sent = tmet::readTransferFile(file);
    // Input that is refused as a transfer file is an acceptable result.
    if (!sent) return;

    const MeteredSite site;
    {
        // The inner scope closes the databases before they are deleted below, so that the next
        // input starts without them.
        const LsmFiles files = site.open();
        tmet::importLicenses(files, *sent);
        const std::vector<LICENSE_REC> stored = tmet::allLicenses(files).value();
        // Whatever count the input carried, an imported licence must be stored as not in use.
        for (const LICENSE_REC& license : stored) assert(license.inUse == 0);
    }
    must(deleteFile(site.databasePath()));
    must(deleteFile(site.logPath()));
}

}  // namespace tamrel
