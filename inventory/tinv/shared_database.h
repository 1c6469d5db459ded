// The one database that the module has open, and what goes with opening and replacing files.
#pragma once

#include <string>
#include <string_view>

#include "invdb/store.h"
#include "tinv/tinv.h"

namespace tamrel::tinv {

/// One counted open of the shared database, for a scope. A failure has been shown to the user, unless quiet.
class OpenInventory {
public:
    explicit OpenInventory(const std::string& path, bool quiet = false)
        : isOpen_(INVOPENEX(path.c_str(), quiet) == kInvOk) {}
    ~OpenInventory() {
        if (isOpen_) INVCLOSE();
    }
    OpenInventory(const OpenInventory&) = delete;
    OpenInventory& operator=(const OpenInventory&) = delete;

    explicit operator bool() const { return isOpen_; }
    invdb::Store& operator*() const;
    invdb::Store* operator->() const { return &**this; }

private:
    bool isOpen_;
};

/// While it lives the engine keeps the replication stamps, and hides the records that are marked deleted.
class ManagedStamps {
public:
    ManagedStamps() : wereRaw_(INVSETOPENFLAGS(0, 0, kInvManagedStamps) & kDbRawStamps) {}
    ~ManagedStamps() {
        if (wereRaw_) INVSETOPENFLAGS(0, 0, kInvRawStamps);
    }
    ManagedStamps(const ManagedStamps&) = delete;
    ManagedStamps& operator=(const ManagedStamps&) = delete;

private:
    bool wereRaw_;
};

/// While another workstation holds the database, waits for it for as long as the engine would, in a box that
/// says so and lets the user give up; that is then said too. True once it can be read, or written as well.
/// A database that cannot be opened for another reason is no matter of waiting: true, for the open to tell.
bool waitForDatabase(HWND owner, const std::string& path, bool forWriting = false);

/// The data directory, by way of a drive if one reaches it.
std::string dataDirectory();
std::string defaultDatabasePath();

/// Tells the user that a change has not reached the database.
void reportUnsaved();

/// Starts the converter, after asking unless quiet, and does not wait for it.
void offerConversion(std::string_view path, bool quiet);
void reportNotCreated(std::string_view path);

}  // namespace tamrel::tinv
