#pragma once

#include "window/types.h"

namespace tamrel::console {

/// Whether any module has a type of document.
bool hasDocumentTypes();

/// File New and File Open: the user chooses a file, and the module of its type gets it.
void createDocument(HWND console);
void openDocument(HWND console);

}  // namespace tamrel::console
