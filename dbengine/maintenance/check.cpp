/*
 * Checks a file within one read bracket and leaves the result in the handle's finding. The
 * structure comes first; the records follow only if it is sound and the caller can describe them.
 * A checksum of a record description is computed here as well.
 */
#include "dbengine/maintenance.h"
#include "handle/handles.h"
#include "maintenance/record_check.h"
#include "records/replicated_records.h"
#include "tree/checker.h"

namespace tamrel {

using namespace dbengine;

namespace {

DbStatus check(PSP* psp, const DbNodeProgress& progress, const DbDescribeStored* describe) {
    return withConnection(psp, [&](Connection& connection) {
        // Clears the finding of an earlier check, which would otherwise remain if the bracket
        // cannot be opened.
        psp->finding = {};
        const auto check = [&] {
            psp->finding = checkStructure(connection.pager(), connection.keys(), [&](std::int32_t nodes) {
                if (progress) progress(nodes, psp);
            });
            if (psp->finding.code == kDbOk && describe) {
                // The result of checkRecords() replaces the whole finding, so what the structure
                // check said about uncompared keys is saved and put back.
                const bool uncompared = psp->finding.keysUncompared;
                psp->finding = checkRecords(connection, *describe);
                psp->finding.keysUncompared = uncompared;
            }
            return psp->finding.code == kDbOk ? kDbOk : kDbFailed;
        };
        // Damage is what the check is looking for, so it must not keep the bracket from running.
        return connection.reading(check, Connection::Damage::kTolerate);
    });
}

}  // namespace

DbStatus _BCHECK(PSP* psp, const DbNodeProgress& progress) {
    return check(psp, progress, nullptr);
}

DbStatus BCHECK(PSP* psp) {
    return _BCHECK(psp, {});
}

std::uint16_t DBDESCRIPTIONCHECKSUM(const DATALIST* description) {
    const ConstDescription given = fieldsOf(description);
    std::vector<DATALIST> fields(given.begin(), given.end());
    // The stamp is retyped before the sum is taken, so the checksum depends on its retyped form.
    if (DATALIST* stamp = Stamp::findIn(fields)) Stamp::retype(*stamp);
    return checksumOf(fields);
}

DbStatus BCHECKEX(PSP* psp, const DbNodeProgress& progress, const DbDescribeStored& describe) {
    return check(psp, progress, &describe);
}

}  // namespace tamrel
