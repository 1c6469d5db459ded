#pragma once

// Field definition files (*.fld): the columns of a table window. See docs/formats/table-views.md.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/export.h"
#include "base/status.h"

namespace tamrel {

struct FieldName {
    std::string field;
    std::string category;  ///< A table's internal name, or a category of a field catalog.

    bool operator==(const FieldName&) const = default;
};

/// The file's image, padded with zeros to a multiple of `alignment`. kTooLong for a name that does not fit.
TAMREL_API Result<Bytes> fieldFileImage(std::span<const FieldName> columns, std::size_t alignment = 1);
TAMREL_API Result<std::vector<FieldName>> parseFieldFile(ByteView image);

TAMREL_API Result<std::vector<FieldName>> loadFieldFile(std::string_view path);
TAMREL_API Status saveFieldFile(std::string_view path, std::span<const FieldName> columns);
/// Writes a module's default columns, padded to 16 bytes, unless the file exists.
TAMREL_API Status createDefaultFieldFile(std::string_view path, std::span<const FieldName> columns);

}  // namespace tamrel
