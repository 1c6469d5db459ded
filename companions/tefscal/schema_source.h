#pragma once

#include "tefscal/row_source.h"

namespace tamrel {

/// As schemaTableSource, but the text of a binary field is its bytes as they are stored.
std::unique_ptr<RowSource> rawSchemaTableSource(std::string database, std::string table);

}  // namespace tamrel
