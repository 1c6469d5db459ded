#pragma once

#include "document/byte_source.h"
#include "document/document.h"
#include "document/object_services.h"
#include "winword/file_information.h"

namespace tamrel::veldoc {

/// Reads a document of Word for Windows 1.x, 2.0 or 6.0. Its text is cut into pieces wherever a stored
/// piece, a character run or a paragraph ends.
Status readWinWord(ByteSource& source, const FileInformation& block, ObjectServices& services,
                   Document& document);

}  // namespace tamrel::veldoc
