#pragma once

#include <string_view>

#include "velkrnl/calendar.h"

namespace tamrel::wansetup {

/// Whether `now` is 1 to 59 minutes past the time in a job file. A text that names no time is never due.
bool isDue(std::string_view time, TimeOfDay now);

}  // namespace tamrel::wansetup
