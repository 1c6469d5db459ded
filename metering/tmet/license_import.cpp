/*
 * Turns the records of a transfer file into LICENSE_REC objects in memory, and then applies those
 * to the open licence database in two passes. Reading hangs an authorization or component record
 * on the licence that came before it. The first pass stores the licences and notes the local ID
 * for each sender's ID; the second adds the entries, translating component IDs through those
 * notes. Other notes are keyed by the addresses of the sent licences, so the same unmoved list
 * must serve both passes.
 */
#include "license_import.h"

#include <map>

#include "license_entries.h"

namespace tamrel::tmet {
namespace {

// These numbers stand in the file, so their order here is part of the format.
enum RecordType : std::uint16_t { kLicenseRecord = 1, kAuthorizationRecord, kComponentRecord };

/// 0 for a record that is not ours.
std::size_t sizeOfRecord(std::uint16_t type) {
    switch (type) {
    case kLicenseRecord: return kLicenseTransferSize;
    case kAuthorizationRecord: return kAuthorizationTransferSize;
    case kComponentRecord: return kSuiteTransferSize;
    default: return 0;
    }
}

template <class... Texts>
void terminate(Texts&... texts) {
    (texts.assignCut(texts.str()), ...);
}

LICENSE_REC readLicense(ByteReader record) {
    LICENSE_REC license{record.read<LicenseRow>()};
    terminate(license.id, license.publisher, license.product, license.version, license.fileName);
    return license;
}

AUTH_REC readAuthorization(ByteReader record) {
    AUTH_REC entry{record.read<AuthorizationRow>()};
    terminate(entry.objectName, entry.serverName);
    return entry;
}

SUITE_REC readComponent(ByteReader record) {
    // Braces evaluate from left to right, which keeps the four reads in the order of the record;
    // parentheses would not promise that.
    SUITE_REC row{record.read<SuiteRow>(), record.read<decltype(row.publisher)>(),
                  record.read<decltype(row.product)>(), record.read<decltype(row.version)>()};
    terminate(row.componentId, row.publisher, row.product, row.version);
    return row;
}

class Importer {
public:
    explicit Importer(LSMHANDLE files) : files_(files) {}

    /// Stores the licence itself.
    bool store(const LICENSE_REC& sent) {
        // Copying just the row leaves the sent entries behind; link() adds them later.
        LICENSE_REC license{static_cast<const LicenseRow&>(sent)};
        LICENSE_REC known;
        const LsStatus found = find(sent.id, sent, known);
        if (found == kLsSuccess) {
            // Its entries would be of the wrong kind.
            if (isSuite(known) != isSuite(sent)) return false;
            // A match by names may have another ID here than at the sender, and the local one must
            // stay.
            license.id = known.id;
            license.added = known.added;
            if (LSMLICENSEMODIFY(files_, &license) != kLsSuccess) return false;
        } else {
            license.inUse = license.authorizationCount = 0;
            license.set(kLicenseInSuite, false);
            // Adds only when the search reported that there is none; another failure could hide an
            // existing copy.
            if (found != kLsSystemUnavailable || LSMLICENSEADD(files_, &license) != kLsSuccess) return false;
        }
        // Reached only on success, so link() finds nothing for a licence that could not be stored,
        // and refuses it.
        stored_[&sent] = license;
        localIds_[sent.id.str()] = license.id;
        return true;
    }

    /// Stores its entries. A suite's components may follow it in the file, so this comes after every store().
    bool link(const LICENSE_REC& sent) {
        const auto stored = stored_.find(&sent);
        // The existing entries must be loaded first, or addEntry() could not recognise duplicates.
        if (stored == stored_.end() || !loadEntries(files_, stored->second)) return false;
        LICENSE_REC& license = stored->second;
        bool areAllKnown = true;
        for (const AUTH_REC& entry : sent.authorizations) addEntry(license.authorizations, entry);
        for (SUITE_REC row : sent.components) {
            const auto local = localIds_.find(row.componentId.str());
            LICENSE_REC component;
            // Of three components with one unknown, the other two are still saved and the result
            // is false. A suite is not accepted as a component.
            if (find(local != localIds_.end() ? local->second : row.componentId, row, component) !=
                    kLsSuccess ||
                isSuite(component)) {
                areAllKnown = false;
                continue;
            }
            row.componentId = component.id;
            addEntry(license.components, row);
        }
        // Saving comes first in the condition, so that an unknown component does not prevent it.
        return saveEntries(files_, license) && areAllKnown;
    }

private:
    /// By its ID, or else by its three names. kLsSystemUnavailable if there is none.
    template <class Names>
    LsStatus find(const MeterRecordId& id, const Names& names, LICENSE_REC& license) const {
        license.id = id;
        if (LSMLICENSEREAD(files_, kLsmByLicenseId, &license) == kLsSuccess) return kLsSuccess;
        return LSMFINDLICENSE(files_, oemToAnsi(names.publisher).c_str(), oemToAnsi(names.product).c_str(),
                              oemToAnsi(names.version).c_str(), &license);
    }

    LSMHANDLE files_;
    std::map<const LICENSE_REC*, LICENSE_REC> stored_;
    std::map<std::string, MeterRecordId> localIds_;  ///< By the sender's ID.
};

}  // namespace

std::optional<std::vector<LICENSE_REC>> readTransferFile(TransferFile& file) {
    std::vector<LICENSE_REC> licenses;
    TFileRecordHeader header;
    Bytes data;
    TFileStatus status;
    while ((status = file.readWholeRecord(header, data)) == kTFileOk && header.type != kTFileEndOfFile) {
        if (sizeOfRecord(header.type) == 0) continue;
        if (data.size() != sizeOfRecord(header.type)) return std::nullopt;
        if (header.type == kLicenseRecord) {
            const LICENSE_REC& license = licenses.emplace_back(readLicense(ByteReader(data)));
            if (license.product.empty() || license.policy > LicensePolicy::kSuite) return std::nullopt;
        } else if (!licenses.empty()) {
            // With record types 1, 2, 2, 1, 3, the first licence gets both authorizations and the
            // second the component, provided that the first is no suite and the second is one.
            LICENSE_REC& owner = licenses.back();
            if (header.type == kAuthorizationRecord && !isSuite(owner))
                owner.authorizations.push_back(readAuthorization(ByteReader(data)));
            if (header.type == kComponentRecord && isSuite(owner))
                owner.components.push_back(readComponent(ByteReader(data)));
        }
    }
    // An end record leaves kTFileOk and running out of records leaves kTFileEnd; another status
    // discards what was read.
    return status == kTFileOk || status == kTFileEnd ? std::optional(std::move(licenses)) : std::nullopt;
}

bool importLicenses(LSMHANDLE files, const std::vector<LICENSE_REC>& licenses) {
    Importer importer(files);
    bool succeeded = true;
    for (const LICENSE_REC& license : licenses) succeeded &= importer.store(license);
    for (const LICENSE_REC& license : licenses) succeeded &= importer.link(license);
    return succeeded;
}

}  // namespace tamrel::tmet
