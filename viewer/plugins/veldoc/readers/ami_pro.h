#pragma once

#include "document/byte_source.h"
#include "document/document.h"

namespace tamrel::veldoc {

/// The text is all that follows the first "[edoc]" line, or the whole file. Its markup is left to the line
/// breaker.
Status readAmiPro(ByteSource& source, Document& document);

}  // namespace tamrel::veldoc
