#pragma once

#include <functional>

#include "base/drives.h"
#include "base/file_system.h"

namespace tamrel::base {

/// The host's rename and unlink, past the fault seam. The caller has seen to it that the files are not in
/// use.
Status renameOnHost(const HostPath& from, const HostPath& to, IfExists ifExists, std::string_view subject);
Status unlinkOnHost(const HostPath& path, std::string_view subject);

/// Renames onto a file that the caller holds open, to keep others out of it. A file server may refuse to
/// rename onto an open file, or an open file; then the caller's holds end first, and the server itself
/// refuses while another has a file open. That wait is short, for a reader that has not announced itself.
/// kSharingViolation if `target` no longer leads to the file that was held.
Status renameOntoHeld(const HostPath& from, const HostPath& target, FileId held,
                      const std::function<void()>& release, std::string_view subject);

}  // namespace tamrel::base
