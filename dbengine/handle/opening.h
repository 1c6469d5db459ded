// Opening and creating files.
#pragma once

#include <string_view>

#include "handle/connection.h"

namespace tamrel::dbengine {

using ConnectionResult = DbResult<std::shared_ptr<Connection>>;

/// Whether the read bracket in which an open reads the header ends with the open, or is left to the caller,
/// who has more to read before the file is in use.
enum class OpenBracket { kEnd, kKeep };

/// Opens a file as `flags` say. Neither its signature nor its trees are looked at.
ConnectionResult connect(std::string_view path, std::uint16_t flags,
                         std::shared_ptr<const Settings> settings = std::make_shared<Settings>(),
                         OpenBracket bracket = OpenBracket::kEnd);

/// The header of a new file with these indexes; kDbBadIndexNumber or kDbBadIndexType for a wrong list.
DbResult<Header> headerFor(WordOrder order, const INDEXLIST* indexes);
/// Writes a database without entries into an empty file.
DbStatus writeEmptyDatabase(File& file, Header header);
/// The file appears complete or not at all, and never replaces another (kDbFileExists).
DbStatus createDatabase(std::string_view path, const Header& header);

DbStatus checkIndexEntry(const INDEXLIST& entry);
/// Reads a header without checking it, in the machine's word order.
DbResult<Header> readHeader(const File& file);

}  // namespace tamrel::dbengine
