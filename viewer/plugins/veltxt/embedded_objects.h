#pragma once

// The objects that a document holds or links to.

#include <string>

#include "text_view.h"

namespace tamrel::veltxt {

/// For the status window.
std::string describeObject(TextView& view, ObjectIndex index);

/// Has the viewer program show the linked file, or a temporary copy of the embedded one.
void openObject(TextView& view, ObjectIndex index);

/// VWM_OBJECTWINDOW: names the window that shows the object opened last, and remembers it with the object.
void adoptObjectWindow(HWND window);

/// The view's document is being unloaded.
void forgetOpenedObject(const TextView& view);

}  // namespace tamrel::veltxt
