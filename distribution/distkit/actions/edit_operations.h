#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tdq/actions.h"

namespace tamrel::distkit {

/// The file's new contents, in which every line ends in CR LF. Nothing if the operation is unknown or finds
/// nothing to change.
std::optional<std::string> applyEdit(const EditAction& action, std::string_view contents);

}  // namespace tamrel::distkit
