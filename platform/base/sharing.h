#pragma once

// The host has no sharing modes, so every open announces itself with shared locks on bytes far beyond the
// end of any file: "I read", "I write", "nobody may read", "nobody may write". Before that it passes a gate
// byte, and looks for announcements that contradict its own by trying to lock them: a file server's lock
// test cannot be trusted. Opens that arrive at the same instant take turns at the gate, so they are never
// both let in.

#include <string_view>

#include "base/descriptor.h"
#include "base/drives.h"
#include "base/file.h"

namespace tamrel::base {

/// kSharingViolation if another open is in the way. A file system without locks lets everybody in. An open
/// that can write can test without the host's lock test.
Error claimSharing(int descriptor, Access access, Deny deny, bool canWrite);

/// Opens for reading and writing where the host allows, since only such an open can try exclusive locks,
/// and for reading otherwise.
Descriptor openForLocking(const HostPath& path, int flags);

/// For an emulated file server: whether any open of the file has announced itself.
bool isOpenAnywhere(const HostPath& path);

/// Whether the path still leads to that file.
bool leadsTo(const HostPath& path, FileId id);

/// Keeps everybody out of a file that is about to be deleted, renamed or replaced, for as long as the
/// descriptor lives. Anything but a regular file needs no guard and gets an empty one.
Result<Descriptor> guardAgainstUse(const HostPath& path, std::string_view subject, ReadOnlyFile readOnly);

}  // namespace tamrel::base
