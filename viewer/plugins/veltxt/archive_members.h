#pragma once

// The members of an archive, whose listing an archive parser has put one to a line. A line begins with the
// member's name, and may end with its directory and a backslash.

#include <string>
#include <string_view>

#include "text_view.h"

namespace tamrel::veltxt {

/// For the status window.
std::string describeMember(const TextView& view, std::string_view line);

/// Has the parser extract the member, and the viewer program show it.
void openMember(TextView& view, std::string_view line);

}  // namespace tamrel::veltxt
