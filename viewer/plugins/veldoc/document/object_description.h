#pragma once

// What a document says about an embedded or linked object. A description that is cut short is no error: what
// was read stays in the object.

#include "document/byte_source.h"
#include "document/object_services.h"

namespace tamrel::veldoc {

/// Reads class, topic and item, each behind its length, and then the size of the data that follows.
void readOle1Description(ByteSource& source, std::uint64_t position, ObjectServices& services,
                         TextObject& object);

/// Reads the instructions of a "Link" or "Embed" field. False, and no change, for any other field.
bool readFieldDescription(ByteSource& source, std::uint64_t position, TextObject& object);

}  // namespace tamrel::veldoc
