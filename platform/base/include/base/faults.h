#pragma once

// The seam where tests break the disk. Every write, resize, sync, rename, deletion and new directory of
// this process counts as one write. A program that a test starts takes the same orders from the variable
// TAMREL_FAULT: "fail:N", "full:N" or "kill:N".
//
// The same seam makes the local disk behave as a file server does, so that the suite's tests can run as if
// their files were shared over the network. TAMREL_FILE_SERVER=strict in the environment turns on all of
// it for a program and the programs that it starts.

#include <cstdint>
#include <string>

#include "base/export.h"

namespace tamrel {

enum class Fault {
    kFailOnce,  ///< That write fails with kDiskFull.
    kDiskFull,  ///< That write fails, and all later ones but deletions.
    kKill,      ///< The process dies of SIGKILL instead of making that write.
};

/// Lets `nth - 1` more writes pass, and then strikes.
TAMREL_API void injectFault(Fault fault, std::uint64_t nth);
/// Ends the injection, and says whether it had struck.
TAMREL_API bool clearFault();

/// What a file server does differently from a local disk.
struct FileServerQuirks {
    /// A file cannot be renamed onto while anybody has it open: the rename deletes it and fails.
    bool renameOntoOpenFails = false;
    /// The host's lock test says that a range is free, whoever holds it.
    bool lockTestsSeeNothing = false;
    /// A read or write over bytes that another open has locked fails, and so does a write through this
    /// open over its own shared lock. A lock is neither converted in place nor split by an unlock.
    bool mandatoryLocks = false;
    /// A lock that the client refuses may have been granted by the server all the same, which then keeps it
    /// for that open until it unlocks it, and refuses it even to that open.
    bool refusedLocksStay = false;
    /// The opens of a file on one machine that have the same flags are one handle to the server, which
    /// takes the locks of all of them for one owner's. Emulated as far as the suite's guard against it
    /// goes: every lock is taken on this machine's own lock file for the file first.
    bool sharedHandles = false;

    bool any() const {
        return renameOntoOpenFails || lockTestsSeeNothing || mandatoryLocks || refusedLocksStay ||
               sharedHandles;
    }
};

/// For the rest of this process, or until it is called again.
TAMREL_API void emulateFileServer(const FileServerQuirks& quirks);
TAMREL_API FileServerQuirks emulatedFileServer();

/// The mount table, in the form of /proc/self/mountinfo, that this process reads in place of its own from
/// now on: a mount that the emulated server cannot be (SMB 1, NFS without locks, ...) is judged so. Empty
/// gives it its own again.
TAMREL_API void emulateMountTable(std::string table);

}  // namespace tamrel
