#pragma once

#include <functional>

#include "base/drives.h"
#include "base/file_system.h"

namespace tamrel::base {

/// Whether the host renames onto a file that is open. An SMB server refuses, and its client then deletes the
/// old file once nobody has it open any more, so the suite never asks it to.
bool renamesOntoOpenFiles(const HostPath& directory);

/// The host's rename and unlink, past the fault seam. The caller has seen to it that the files are not in
/// use. Where the host cannot rename onto an open file, a replacement moves the old file aside first.
Status renameOnHost(const HostPath& from, const HostPath& to, IfExists ifExists, std::string_view subject);
Status unlinkOnHost(const HostPath& path, std::string_view subject);

/// Puts `from` in the place of `target` without renaming onto it: `from` is moved beside the target under a
/// name that tells what it is, the old file is moved aside too, the new one takes its name, `release` ends
/// the caller's holds, and the old file is deleted. An open file may be moved, and whoever has it open keeps
/// reading the old contents. Between the moves the name is missing for a moment; whoever finds it so calls
/// recoverReplacement(), and nothing is lost if the replacer dies there.
Status replaceHeld(const HostPath& from, const HostPath& target, const std::function<void()>& release,
                   std::string_view subject);
/// For a name that may be missing: finishes a replacement that left it so. Whether it did.
bool recoverReplacement(const HostPath& target);

/// Renames onto a file that the caller holds open, to keep others out of it. Where the host renames onto an
/// open file that is one step; where it refuses, as replaceHeld(). kSharingViolation if `target` no longer
/// leads to the file that was held.
Status renameOntoHeld(const HostPath& from, const HostPath& target, FileId held,
                      const std::function<void()>& release, std::string_view subject);

}  // namespace tamrel::base
