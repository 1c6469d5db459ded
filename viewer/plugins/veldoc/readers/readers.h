#pragma once

#include "document/byte_source.h"
#include "document/document.h"
#include "document/object_services.h"

namespace tamrel::veldoc {

/// Fills an empty document from its source, which for DOCTYPE_WINWORD6 is the kWordStream. A document whose
/// header is out of range keeps its type, and the whole source becomes its text.
Status OpenDocumentReader(ByteSource& source, DocumentType type, ObjectServices& services,
                          Document& document);

}  // namespace tamrel::veldoc
