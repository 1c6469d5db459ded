#pragma once

// Linux's SMB client gives all opens of a file on one machine that have the same flags one handle at the
// server, across processes. The server then takes every program of a workstation for one lock owner: it
// grants one program a lock that another of the same machine holds, an unlock of one program's lock may end
// another's, and a close ends at the server every lock of that process through the handle, those of its
// other opens too. Two machines were seen to hold a database's write byte at once so.
//
// So every lock on such a file is first taken on this machine's own lock file for it, which all programs of
// the machine share, and only then at the server: a lock that another program here holds never reaches the
// server. An unlock reaches the server only where this open holds something. Within a process, an open
// is made with other flags where the process has one of the file with the same already, and it is kept
// open while it could not be closed without ending the others' locks.

#include <sys/types.h>

#include <functional>
#include <optional>

#include "base/descriptor.h"
#include "base/drives.h"
#include "base/file.h"

namespace tamrel::base {

/// As open(2) does, for a file that may be locked or that may lie where others lock it.
Descriptor openHostFile(const HostPath& path, int flags, mode_t permissions = 0);
/// Closes a descriptor, unless that would end the locks of another open of this process.
void closeHostFile(int descriptor);

/// Takes or gives up (F_UNLCK) a lock of the open file description: on this machine first where the file
/// needs it, and then at `onServer`, which takes or gives up a lock of the type that it is given on the
/// range and answers 0 or an errno value, as this does. A lock that the server may have granted though the
/// client refused it is given up there again, where that ends no other open's lock.
int lockThroughMachine(int descriptor, ByteRange range, short type,
                       const std::function<int(short)>& onServer);
/// A lock that another program of this machine holds in the way of one of this type, if the file's locks
/// are taken on this machine too.
std::optional<ByteRange> findMachineLock(int descriptor, ByteRange range, short type);

/// Whether the file's locks are taken on this machine first. The file was opened by openHostFile().
bool locksOnMachine(int descriptor);
/// Where the machine's lock files lie.
HostPath machineLockDirectory();
/// Deletes the lock file at `path` if nobody has it open. `opened` is an open of it made earlier, as the
/// sweep for the lock files that killed programs left makes one.
void deleteUnusedLockFile(int opened, const HostPath& path);

}  // namespace tamrel::base
