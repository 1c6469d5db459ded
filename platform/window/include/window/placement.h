#pragma once

#include "window/dialog.h"

namespace tamrel {

// For the end of onInit: centres the dialog across the screen, with a third of the free height above it.
TAMREL_API void placeHighOnScreen(Dialog& dialog);

}  // namespace tamrel
