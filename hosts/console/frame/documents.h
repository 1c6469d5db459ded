#pragma once

#include <cstdint>
#include <string>

#include "window/types.h"

namespace tamrel::console {

/// Whether any module has a type of document.
bool hasDocumentTypes();

/// File New and File Open: the user chooses a file, and the module of its type gets it.
void createDocument(HWND console);
void openDocument(HWND console);

/// Hands a file to the module of that id, if it is one of the module's documents. A database that the module
/// only consults, such as that of the applications, is not.
void openConvertedDocument(std::uint16_t moduleId, const std::string& path);

}  // namespace tamrel::console
