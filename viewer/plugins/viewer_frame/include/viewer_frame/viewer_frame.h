#pragma once

// The viewer program, which shows objects and archive members in windows of their own. A request to it holds
// pointers, so only a frame of this very program will do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "viewer/ole.h"
#include "window/types.h"

namespace tamrel::viewer {

/// 0 when there is none.
HWND findViewerFrame();
HWND findDocumentWindow(HWND frame, std::string_view title);
HWND findStatusBar(HWND frame);

void openInFrame(HWND frame, std::string_view path, std::uint32_t viewFlags, std::intptr_t firstValue = 0);
/// Restores a document window and its frame, and raises both.
void bringForward(HWND document);

/// A file that a document links to: as the link stands, else beside the document, else by its bare name.
std::optional<std::string> findLinkedFile(std::string_view document, const std::string& link);

/// An unused path for an object's contents, by their extension (with its dot) or else by the object's class.
/// Empty if none can be had.
std::string temporaryPathFor(std::string_view className, std::string_view extension);
/// "Package Object in Letter.doc: NOTES.TXT"
std::string titleOfObject(VWROLEOBJECT object);

/// A display's answer to VWM_GETICON: the parser's icon if it has one.
LRESULT documentIcon(HWND viewer, Icon otherwise);

}  // namespace tamrel::viewer
