// The authorizations or suite components that are attached to a licence while it is edited. Each remembers
// what must be done to the database, so that saving leaves alone both the unchanged ones and those that
// somebody else has added meanwhile. Their texts stay OEM.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "vellsm/vellsm.h"

namespace tamrel::tmet {

inline bool isSuite(const LicenseRow& license) {
    return license.policy == LicensePolicy::kSuite;
}

/// "Editor 1.0", in the character set of the record.
template <class Record>
std::string productAndVersion(const Record& record) {
    return record.version.empty() ? record.product.str() : record.product.str() + ' ' + record.version.str();
}

/// As they are stored; nothing on a failure.
std::optional<std::vector<LICENSE_REC>> allLicenses(LSMHANDLE files);

[[nodiscard]] bool loadEntries(LSMHANDLE files, LICENSE_REC& license);
/// Deletes first. It adds only if every deletion succeeded, and then as much as it can.
[[nodiscard]] bool saveEntries(LSMHANDLE files, const LICENSE_REC& license);

/// Whether both name the same object, or the same component.
bool isSameEntry(const AUTH_REC& a, const AUTH_REC& b);
inline bool isSameEntry(const SUITE_REC& a, const SUITE_REC& b) {
    return a.componentId == b.componentId;
}

/// False if the list has it already.
template <class Entry>
bool addEntry(std::vector<Entry>& entries, Entry entry) {
    for (Entry& known : entries) {
        if (!isSameEntry(known, entry)) continue;
        if (known.state != EntryState::kToDelete) return false;
        known.state = EntryState::kUnchanged;
        return true;
    }
    entry.state = EntryState::kToAdd;
    entries.push_back(entry);
    return true;
}

template <class Entry>
void replaceEntries(std::vector<Entry>& entries, const std::vector<Entry>& wanted) {
    std::erase_if(entries, [](const Entry& entry) { return entry.state == EntryState::kToAdd; });
    for (Entry& entry : entries) entry.state = EntryState::kToDelete;
    for (const Entry& entry : wanted) addEntry(entries, entry);
}

/// Those that the list will have once it is saved.
template <class Entry>
std::vector<Entry> currentEntries(std::vector<Entry> entries) {
    std::erase_if(entries, [](const Entry& entry) { return entry.state == EntryState::kToDelete; });
    return entries;
}

/// Between an entry and the network layer's object, whose texts are ANSI.
TSO_OBJECT netObjectOf(const AUTH_REC& entry);
AUTH_REC authorizationFor(const TSO_OBJECT& object);

}  // namespace tamrel::tmet
