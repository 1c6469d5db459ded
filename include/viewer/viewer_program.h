#pragma once

// How a display finds the viewer program, to have it show an embedded object or an archive's member.

#include <string_view>

namespace tamrel {

/// The frame takes VWM_VIEWFILE with a VWRREQUEST. It opens a document window with the file's name as its
/// title, and sends the viewer window in it VWM_OBJECTWINDOW with that document window.
constexpr char kViewerFrameClass[] = "TViewMDIFrameCls";
/// Takes VWM_SETTITLE.
constexpr char kViewerDocumentClass[] = "TViewMDIChildCls";
constexpr std::string_view kStatusBarClassPrefix = "TGStatus";

}  // namespace tamrel
