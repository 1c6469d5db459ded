/*
 * Moves licences and their entries between the metering databases and memory, and converts
 * authorizations to and from the objects of the network dialogs. Reading goes through one loop
 * over pairs of find-first and find-next calls, and saving through one routine that carries out
 * the state marked on each entry. Whether a licence is a suite decides which of its two lists is
 * read or written. Entries hold OEM texts, network objects ANSI ones.
 */
#include "license_entries.h"

#include "velnet/network.h"

namespace tamrel::tmet {
namespace {

// While nothing has been collected, the step is told to find the first record, then the next. The
// same record variable is passed each time and copied into the list. Running out of records is
// success, even at once; another status gives false and leaves what was read so far.
template <class Record, class Step>
bool collect(std::vector<Record>& records, Step step) {
    records.clear();
    for (Record record;; records.push_back(record))
        if (const LsStatus status = step(records.empty(), &record); status != kLsSuccess)
            return status == kLsNoMoreRecords;
}

// Works on its own copy of the entries, as adding takes a pointer it may write through. Entries in
// neither state are left alone.
template <class Entry, class Delete, class Add>
bool save(LSMHANDLE files, const LICENSE_REC& license, std::vector<Entry> entries, Delete remove, Add add) {
    for (const Entry& entry : entries) {
        const LsStatus status = entry.state == EntryState::kToDelete ? remove(files, &entry) : kLsSuccess;
        // An entry that is already gone counts as deleted. Another failure ends the save before
        // anything is added.
        if (status != kLsSuccess && status != kLsNoMoreRecords) return false;
    }
    bool succeeded = true;
    for (Entry& entry : entries)
        if (entry.state == EntryState::kToAdd) succeeded &= add(files, &license, &entry) == kLsSuccess;
    return succeeded;
}

}  // namespace

std::optional<std::vector<LICENSE_REC>> allLicenses(LSMHANDLE files) {
    std::vector<LICENSE_REC> licenses;
    const bool isWhole = collect(licenses, [&](bool isFirst, LICENSE_REC* license) {
        return (isFirst ? LSMLICENSEFINDFIRST : LSMLICENSEFINDNEXT)(files, license);
    });
    // A partly read list is dropped, so callers cannot mistake it for the whole.
    return isWhole ? std::optional(std::move(licenses)) : std::nullopt;
}

bool loadEntries(LSMHANDLE files, LICENSE_REC& license) {
    if (isSuite(license))
        return collect(license.components, [&](bool isFirst, SUITE_REC* row) {
            return (isFirst ? LSMSUITEFINDFIRST : LSMSUITEFINDNEXT)(files, &license, row);
        });
    return collect(license.authorizations, [&](bool isFirst, AUTH_REC* entry) {
        return (isFirst ? LSMAUTHFINDFIRST : LSMAUTHFINDNEXT)(files, &license, entry);
    });
}

bool saveEntries(LSMHANDLE files, const LICENSE_REC& license) {
    return isSuite(license) ? save(files, license, license.components, LSMSUITEDELETE, LSMSUITEADD)
                            : save(files, license, license.authorizations, LSMAUTHDELETE, LSMAUTHADD);
}

bool isSameEntry(const AUTH_REC& a, const AUTH_REC& b) {
    if (a.objectType != b.objectType) return false;
    // Compares just the member that identifies this type of object; types not named here have
    // none, so two of them are the same.
    switch (a.objectType) {
    case kNetObjectUser:
    case kNetObjectGroup: return a.objectName == b.objectName;
    case kNetObjectAddress: return Net_AddressToText(a.node) == Net_AddressToText(b.node);
    case kNetObjectServer: return a.serverName == b.serverName;
    default: return true;
    }
}

TSO_OBJECT netObjectOf(const AUTH_REC& entry) {
    TSO_OBJECT object{.type = entry.objectType, .address = entry.node};
    object.name.assignCut(oemToAnsi(entry.objectName));
    object.server.assignCut(oemToAnsi(entry.serverName));
    return object;
}

AUTH_REC authorizationFor(const TSO_OBJECT& object) {
    AUTH_REC entry{{.objectType = object.type, .node = object.address}};
    const std::string name = Net_ObjectToText(object);
    // Names are stored in capitals except on VINES, where their case is kept.
    entry.objectName.assignCut(ansiToOem(Net_GetNetworkType() == kNetworkVines ? name : toUpper(name)));
    entry.serverName.assignCut(ansiToOem(object.server));
    return entry;
}

}  // namespace tamrel::tmet
