#pragma once

#include "base/drives.h"
#include "base/file_system.h"

namespace tamrel::base {

/// The host's rename and unlink, past the fault seam. The caller has seen to it that the files are not in
/// use.
Status renameOnHost(const HostPath& from, const HostPath& to, IfExists ifExists, std::string_view subject);
Status unlinkOnHost(const HostPath& path, std::string_view subject);

}  // namespace tamrel::base
