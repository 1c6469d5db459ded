// Filter definition files. See docs/formats/filter.md.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "querycond/query_condition.h"

namespace tamrel::tafilter {

/// Nothing unless the image is that of a filter file. The texts of the conditions are terminated.
std::optional<QueryConditions> decodeFilter(ByteView image);
Bytes encodeFilter(std::span<const QUERYCOND> conditions);

/// Ends the texts that fill their members to the last byte.
QUERYCOND withTerminatedTexts(QUERYCOND condition);

/// What the filter in a file is called.
std::string filterNameOf(std::string_view path);

}  // namespace tamrel::tafilter
