#pragma once

// The host has no sharing modes, so every open announces itself with shared locks on bytes far beyond the
// end of any file: "I read", "I write", "nobody may read", "nobody may write". It then looks for
// announcements that contradict its own. Two opens that arrive at the same instant may both be refused, but
// are never both let in.

#include <string_view>

#include "base/descriptor.h"
#include "base/drives.h"
#include "base/file.h"

namespace tamrel::base {

/// kSharingViolation if another open is in the way. A file system without locks lets everybody in.
Error claimSharing(int descriptor, Access access, Deny deny);

/// Whether the path still leads to that file.
bool leadsTo(const HostPath& path, FileId id);

/// Keeps everybody out of a file that is about to be deleted, renamed or replaced, for as long as the
/// descriptor lives. Anything but a regular file needs no guard and gets an empty one.
Result<Descriptor> guardAgainstUse(const HostPath& path, std::string_view subject, ReadOnlyFile readOnly);

}  // namespace tamrel::base
