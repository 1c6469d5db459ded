#pragma once

// What stands behind the handles of the file services.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/file_system.h"
#include "compound/storage.h"
#include "viewer/file_services.h"

namespace tamrel::viewer {

class OpenStorage {
public:
    compound::Storage root;
    FileInfo file;
};

class OpenStream {
public:
    compound::Stream content;
    std::uint64_t position = 0;
};

/// The holder's block, if it has one with the right tag.
VWRSTREAMBLOCK* blockOf(StreamHolder holder);

/// Closes the compound file that a block has open, if any.
void closeCompoundFile(VWRSTREAMBLOCK& block);

/// A parser opens its document anew for each request, so the directory of the last compound file is kept.
/// This lets go of it.
void forgetCompoundDirectory();

}  // namespace tamrel::viewer
