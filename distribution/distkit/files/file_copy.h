// The copy of one file, from the context's copy action.
#pragma once

#include <string>

#include "distkit/context.h"

namespace tamrel::distkit {

/// The options of the context's action; none if it has no action.
bool hasCopyOption(const DL_CONTEXT& context, CopyAction::Option option);

/// Passes over the file, or fails the job, or puts the whole new file in place in one step.
void copyToDisk(DL_CONTEXT& context, const std::string& source, const std::string& destination);

/// `name` is the file's path in the transfer file.
void copyToTransferFile(DL_CONTEXT& context, const std::string& source, const std::string& name);

}  // namespace tamrel::distkit
