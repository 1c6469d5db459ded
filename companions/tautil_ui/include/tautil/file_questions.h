// What every console module asks before it replaces or converts a database.
#pragma once

#include <functional>
#include <string_view>

#include "base/export.h"
#include "base/status.h"

namespace tamrel {

// Asks whether a file that is in the way may be replaced, calls `letGo` and deletes it. True when the path is
// free; a deletion that fails is reported.
TAMREL_API bool TaUtil_MakeRoomFor(std::string_view caption, std::string_view path,
                                   const std::function<void()>& letGo = {});

// Asks whether a database of the old format is to be converted and then opened. See TaUtil_StartConverter.
TAMREL_API bool TaUtil_AskToConvert(std::string_view caption);

// Starts the converter on a database and lets it work while the console goes on. Should it fail, what it says
// is shown in a box of this caption when it ends. The status says why it could not start.
TAMREL_API Status TaUtil_ConvertInBackground(std::string_view caption, std::string_view path);

}  // namespace tamrel
