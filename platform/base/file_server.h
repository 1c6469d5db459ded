#pragma once

// Whether a directory lies where workstations can share files safely. Mount options that keep locks on one
// machine, or show stale data, are known by the mount table; a server that does not keep locks apart is
// found by trying one.

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/drives.h"
#include "base/status.h"

namespace tamrel::base {

/// kNotSupported, saying why and what to do, if the directory cannot be shared safely. `sample` is a file in
/// it to try a lock on; a missing one is not tried.
Status checkFileServer(const HostPath& directory, const HostPath& sample);

/// Why the mount of `device` in `table`, the text of /proc/self/mountinfo, cannot hold a site, if it cannot.
std::optional<std::string> mountRefusal(dev_t device, std::string_view table);

/// Whether `device` is mounted from an SMB server, as this process's mount table tells.
bool isSmbMount(dev_t device);

}  // namespace tamrel::base
