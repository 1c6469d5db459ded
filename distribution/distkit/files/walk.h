#pragma once

namespace tamrel::distkit {

/// Called by a walk's procedure: the walk does not go below the directory that it has just been given.
void skipSubdirectories();

}  // namespace tamrel::distkit
