// The rows that make licences components of suites.

#include "open_files.h"

namespace tamrel {
namespace {

using namespace vellsm;
using vellsl::statusOf;

LsStatus stepThroughRows(LSMHANDLE handle, const LICENSE_REC* suite, bool isFirst, SUITE_REC* row) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !suite) return kLsSystemFailure;
    RecordCursor rows(files->licenses, kSuiteTable);
    const Found found =
        isFirst ? rows.find(kSuiteRowBySuite, suite->id) : rows.skip(kSuiteRowBySuite, kDbNext);
    const LsStatus status = deliver(found, rows, rows.row().suiteId == suite->id, row);
    if (status == kLsSuccess && row) takeProductFrom(files->licenses, row->componentAddress, *row);
    return status;
}

bool unmarkIfInNoSuite(PSP* file, const MeterRecordId& componentId) {
    const Found otherRow = RecordCursor(file, kSuiteTable).find(kSuiteRowByComponent, componentId);
    if (otherRow != Found::kNo) return otherRow == Found::kYes;
    RecordCursor licenses(file, kLicenseTable);
    if (const Found found = licenses.find(kLicenseById, componentId); found != Found::kYes)
        return found == Found::kNo;
    licenses.row().set(kLicenseInSuite, false);
    licenses.row().set(kLicenseSuiteFirst, false);
    return licenses.update();
}

LsStatus deleteRow(PSP* file, std::uint32_t index, const MeterRecordId& key) {
    return underFileLock(file, [&] {
        RecordCursor rows(file, kSuiteTable);
        if (const Found found = rows.find(index, key); found != Found::kYes)
            return statusOf(found, kLsNoMoreRecords);
        return statusOf(rows.remove() && unmarkIfInNoSuite(file, rows.row().componentId));
    });
}

LsStatus deleteRowsOf(LSMHANDLE handle, std::uint32_t index, const LICENSE_REC* license) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !license) return kLsSystemFailure;
    return deleteAll(files->licenses, [&] { return deleteRow(files->licenses, index, license->id); });
}

}  // namespace

LsStatus LSMSUITEFINDFIRST(LSMHANDLE handle, const LICENSE_REC* suite, SUITE_REC* row) {
    return stepThroughRows(handle, suite, true, row);
}

LsStatus LSMSUITEFINDNEXT(LSMHANDLE handle, const LICENSE_REC* suite, SUITE_REC* row) {
    return stepThroughRows(handle, suite, false, row);
}

LsStatus LSMSUITEADD(LSMHANDLE handle, const LICENSE_REC* suite, SUITE_REC* row) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !suite || !row) return kLsSystemFailure;
    PSP* const file = files->licenses;
    return underFileLock(file, [&] {
        RecordCursor licenses(file, kLicenseTable);
        if (licenses.find(kLicenseById, suite->id) != Found::kYes) return kLsSystemFailure;
        row->suiteId = suite->id;
        row->suiteAddress = licenses.address();
        if (licenses.find(kLicenseById, row->componentId) != Found::kYes) return kLsSystemFailure;
        row->componentAddress = licenses.address();
        licenses.row().set(kLicenseInSuite, true);
        return statusOf(vellsl::assignNewId(file, row->id) && RecordCursor(file, kSuiteTable).add(*row) &&
                        licenses.update());
    });
}

LsStatus LSMSUITEDELETE(LSMHANDLE handle, const SUITE_REC* row) {
    OpenFiles* const files = filesOf(handle);
    return files && row ? deleteRow(files->licenses, kSuiteRowById, row->id) : kLsSystemFailure;
}

LsStatus LSMSUITEDELETEALL(LSMHANDLE handle, const LICENSE_REC* suite) {
    return deleteRowsOf(handle, kSuiteRowBySuite, suite);
}

LsStatus LSMSUITECOMPONENTDELETEALL(LSMHANDLE handle, const LICENSE_REC* component) {
    return deleteRowsOf(handle, kSuiteRowByComponent, component);
}

}  // namespace tamrel
