// The queries of vellsl/record_cursor.h.

#include "base/format.h"
#include "keys.h"
#include "settings.h"
#include "vellsl/record_cursor.h"

namespace tamrel::vellsl {

bool assignNewId(PSP* file, MeterRecordId& id) {
    const DbRecordNumber number = DBUNIQUEIDGET(file);
    return number != kDbNoRecord && id.assign(formatText("%s%08lX", settings().siteId, number));
}

bool bindAuthorization(PSP* file, const LICENSE_REC& license, AuthorizationRow& entry) {
    entry.licenseId = license.id;
    entry.licenseAddress = license.address;
    return entry.identification.assign(authorizationIdentification(license.id, entry)) &&
           assignNewId(file, entry.id);
}

Found findLicenseByName(RecordCursor<LicenseRow>& licenses, std::string_view name) {
    for (const std::string& candidate : namesToTry(name)) {
        if (candidate.size() > decltype(LicenseRow::fileName)::kMaxLength) continue;
        if (const Found found = licenses.find(kLicenseByFileName, candidate); found != Found::kNo)
            return found;
    }
    return Found::kNo;
}

Found findLicenseByProduct(RecordCursor<LicenseRow>& licenses, std::string_view publisher,
                           std::string_view product, std::string_view version) {
    LicenseRow wanted;
    wanted.publisher.assignCut(ansiToOem(publisher));
    wanted.product.assignCut(ansiToOem(product));
    wanted.version.assignCut(ansiToOem(version));

    bool isMatch = false;
    // The index ignores case, so other spellings may lie between the records of the product.
    const bool walked = licenses.walk(kLicenseByProduct, wanted.product, [&](const LicenseRow& row) {
        isMatch = row.product == wanted.product && row.publisher == wanted.publisher &&
                  row.version == wanted.version;
        return !isMatch && toUpperAscii(row.product) == toUpperAscii(wanted.product);
    });
    return !walked ? Found::kFailed : isMatch ? Found::kYes : Found::kNo;
}

bool recountSeats(PSP* file, RecordCursor<LicenseRow>& licenses) {
    LicenseRow& license = licenses.row();
    std::uint16_t seats = 0;
    const bool walked =
        RecordCursor(file, kContextTable).walk(kContextByLicense, license.id, [&](const ContextRow& context) {
            if (context.licenseId != license.id) return false;
            if (!context.isQueued()) ++seats;
            return true;
        });
    if (!walked || seats == license.inUse) return walked;
    license.inUse = seats;
    return licenses.update();
}

}  // namespace tamrel::vellsl
