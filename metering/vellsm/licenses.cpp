// Licences, and the local cache that is made from them.

#include "open_files.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using namespace vellsm;
using vellsl::statusOf;
using Licenses = RecordCursor<LicenseRow>;

// The way in for all functions here. Work runs only with a valid handle and valid arguments, so it
// may use the caller's pointers without checking them again.
template <class Work>
LsStatus onLicenses(LSMHANDLE handle, bool areArgumentsValid, Work work) {
    OpenFiles* const files = filesOf(handle);
    if (!files || !areArgumentsValid) return kLsBadArgument;
    Licenses licenses(files->licenses, kLicenseTable);
    return work(files->licenses, licenses);
}

// The lock covers all that work reads as well as what it writes, so nothing read there can change
// before the update.
template <class Work>
LsStatus changeLicenses(LSMHANDLE handle, bool areArgumentsValid, Work work) {
    return onLicenses(handle, areArgumentsValid, [&](Database& file, Licenses& licenses) {
        return underFileLock(file, [&] { return work(file, licenses); });
    });
}

// A missing licence gives ifMissing, which each caller chooses for itself. The caller's record is
// filled only when one was found.
template <class Search>
LsStatus findLicense(LSMHANDLE handle, LICENSE_REC* license, LsStatus ifMissing, Search search) {
    return onLicenses(handle, license, [&](Database& file, Licenses& licenses) {
        const Found found = search(file, licenses);
        if (found == Found::kYes) licenses.copyTo(*license);
        return statusOf(found, ifMissing);
    });
}

// Goes by file name. The cursor is new at each call, so the place is kept by the open file.
LsStatus stepThroughLicenses(LSMHANDLE handle, DbSkip direction, LICENSE_REC* license) {
    return onLicenses(handle, true, [&](Database&, Licenses& licenses) {
        return deliver(licenses.skip(kLicenseByFileName, direction), licenses, true, license);
    });
}

// The name is cut to its field first, and the checksum is taken over what is left.
LicenseCacheEntry cacheEntryOf(const LicenseRow& license, DbRecordNumber address) {
    LicenseCacheEntry entry{.licenseAddress = address};
    entry.fileName.assignCut(license.fileName);
    // Capitals make Editor.exe and EDITOR.EXE give the same checksum, while the entry keeps the
    // name as stored.
    const std::string name = toUpperAscii(entry.fileName);
    // Adds the name up two bytes at a time. A name of five characters gives two pairs, and then
    // the last byte by itself.
    for (ByteReader words(asBytes(name)); !words.atEnd();)
        entry.checksum += words.remaining() > 1 ? words.u16() : words.u8();
    return entry;
}

}  // namespace

LsStatus LSMLICENSEFINDFIRST(LSMHANDLE handle, LICENSE_REC* license) {
    return stepThroughLicenses(handle, kDbFirst, license);
}

LsStatus LSMLICENSEFINDNEXT(LSMHANDLE handle, LICENSE_REC* license) {
    return stepThroughLicenses(handle, kDbNext, license);
}

LsStatus LSMLICENSEREAD(LSMHANDLE handle, DbRecordNumber address, LICENSE_REC* license) {
    const LsStatus status =
        findLicense(handle, license, kLsSystemFailure, [&](Database& file, Licenses& licenses) {
            // Here the caller's record is input as well: its id must be set before the call.
            if (address == kLsmByLicenseId) return licenses.find(kLicenseById, license->id);
            // Any other address is taken as a record number, apart from the one that stands for
            // the current record.
            return licenses.readAt(address == kLsmCurrentRecord ? file.current() : address);
        });
    if (status != kLsSuccess) return status;
    convertProductToAnsi(*license);
    convertToAnsi(license->fileName);
    return kLsSuccess;
}

// A name that is not found means that the program is not metered, which is a different answer from
// a failed search.
LsStatus LSMFINDLICENSEBYFILENAME(LSMHANDLE handle, const char* name, LICENSE_REC* license) {
    return findLicense(handle, license, kLsNotMetered, [&](Database&, Licenses& licenses) {
        return findLicenseByName(licenses, textOf(name));
    });
}

LsStatus LSMFINDLICENSE(LSMHANDLE handle, const char* publisher, const char* product, const char* version,
                        LICENSE_REC* license) {
    return findLicense(handle, license, kLsSystemUnavailable, [&](Database&, Licenses& licenses) {
        return findLicenseByProduct(licenses, textOf(publisher), textOf(product), textOf(version));
    });
}

LsStatus LSMLICENSEADD(LSMHANDLE handle, LICENSE_REC* license) {
    return changeLicenses(handle, license, [&](Database& file, Licenses& licenses) {
        license->added = Net_GetServerDateAndTime();
        license->copyFlagsToColumns();
        // The id is assigned before the record is added, so after a failure the caller's record
        // may hold an id that is not in the file.
        if (!vellsl::assignNewId(file, license->id) || !licenses.add(*license)) return kLsSystemFailure;
        // Known only once the record has been added.
        license->address = licenses.address();
        return kLsSuccess;
    });
}

LsStatus LSMLICENSEMODIFY(LSMHANDLE handle, LICENSE_REC* license) {
    return changeLicenses(handle, license, [&](Database&, Licenses& licenses) {
        // Found by id, so an outdated address in the caller's record does no harm; it is replaced
        // below.
        if (licenses.find(kLicenseById, license->id) != Found::kYes) return kLsSystemFailure;
        // These may have changed while the caller was editing.
        LicenseRow& stored = licenses.row();
        // The whole stored row is overwritten below, so the current values are copied into the
        // caller's record first. If the caller read 3 in use and there are now 5, 5 is kept, and
        // the caller sees it too.
        license->inUse = stored.inUse;
        license->authorizationCount = stored.authorizationCount;
        license->set(kLicenseInSuite, stored.has(kLicenseInSuite));
        license->address = licenses.address();
        license->copyFlagsToColumns();
        stored = *license;
        return statusOf(licenses.update());
    });
}

LsStatus LSMLICENSEDELETE(LSMHANDLE handle, const LICENSE_REC* license) {
    return changeLicenses(handle, license, [&](Database&, Licenses& licenses) {
        // The licence goes first. If it cannot be removed, its entries and contexts are left as
        // they are.
        if (licenses.find(kLicenseById, license->id) != Found::kYes || !licenses.remove())
            return kLsSystemFailure;
        // Every deletion is tried, even after one has failed, and one failure is enough to report
        // failure.
        bool succeeded = true;
        // LSMAUTHDELETEALL takes the file lock again while it is held here, so the lock has to
        // allow nesting. Its recount finds the licence gone and accepts that.
        for (const auto deleteSideRecords :
             {LSMSUITEDELETEALL, LSMAUTHDELETEALL, LSMSUITECOMPONENTDELETEALL, LSMCONTEXTDELETEALL})
            succeeded &= deleteSideRecords(handle, license) == kLsSuccess;
        return statusOf(succeeded);
    });
}

LsStatus LSMLICENSERESYNC(LSMHANDLE handle, DbRecordNumber address) {
    return changeLicenses(handle, true, [&](Database& file, Licenses& licenses) {
        if (licenses.readAt(address) != Found::kYes) return kLsSystemFailure;
        // Read before the recount replaces it. A change from 4 to 1 or from 4 to 0 succeeds, while
        // 0 that stays 0 gives a failure.
        const std::uint16_t before = licenses.row().inUse;
        return statusOf(recountSeats(file, licenses) && (before != 0 || licenses.row().inUse != 0));
    });
}

// Builds the cache in the order of file names. A list that could not be completed is emptied, so
// the caller never gets part of one.
LsStatus LSMCACHECREATEBLOB(LSMHANDLE handle, ItemList* cache) {
    return onLicenses(handle, cache, [&](Database&, Licenses& licenses) {
        cache->clear();
        bool fits = true;
        // Each entry takes the number of those before it as its index. The 65537th would get 0
        // again; the add refuses it, and that ends the walk.
        const bool walked = licenses.walk(kLicenseByFileName, "", [&](const LicenseRow& license) {
            // Once the 16-bit index has wrapped, it is taken.
            return fits = cache->add(kLicenseCacheTag, static_cast<std::uint16_t>(cache->size()),
                                     bytesOf(cacheEntryOf(license, licenses.address())));
        });
        if (!walked || !fits) cache->clear();
        // Too many licences is told apart from a read error, though both leave the cache empty.
        return fits ? statusOf(walked) : kLsResourcesUnavailable;
    });
}

}  // namespace tamrel
