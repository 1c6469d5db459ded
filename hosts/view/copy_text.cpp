#include "copy_text.h"

#include "base/format.h"
#include "request.h"
#include "viewer/plugin.h"
#include "viewer/report.h"
#include "viewer/table_records.h"
#include "viewer/viewer.h"

namespace tamrel::view {
namespace {

constexpr Rect kWindowRect{0, 0, 800, 600};

struct Printing {
    const TextWriter& write;
    bool failed = false;

    static bool print(void* context, std::string_view utf8) {
        auto& printing = *static_cast<Printing*>(context);
        printing.failed = printing.failed || !printing.write(utf8);
        return !printing.failed;
    }
};

// A plug-in that fails says so when it is painted.
Status checkView(HWND viewer) {
    UpdateWindow(viewer);
    PumpMessages();
    const std::string error = viewer::errorTextOf(viewer);
    return error.empty() ? Status() : Status(Error::kInvalidData, error);
}

}  // namespace

Status copyText(const std::string& path, const TextWriter& write) {
    Window parent;
    HWND viewer = 0;
    if (VWRCREATE(parent.create({.rect = kWindowRect}), &viewer, 0, 0, 0, kWindowRect.width(),
                  kWindowRect.height()))
        return Error::kGeneralFailure;

    VWRREQUEST request = requestFor(path);
    request.firstValue = kTableUnattended;
    if (const auto status =
            static_cast<ViewerStatus>(SendMessage(viewer, VWM_VIEWFILE, 0, toParam(&request)))) {
        // The engine has told of a plug-in that it cannot use; what is wrong with the file is ours to tell.
        const bool told = status == viewer::kCannotLoadLibrary || status == viewer::kVersionsDiffer;
        if (!told) return Status(Error::kInvalidData, Util_ExpandReport(viewer::statusText(status), {path}));
    }
    TAMREL_TRY(checkView(viewer));
    if (viewer::tableRecordOf(viewer))
        PumpMessagesUntil([&] { return SendMessage(viewer, SSM_ISREADY) != 0; });
    SendMessage(viewer, WM_COMMAND, kViewerSelectAll);
    Printing printing{write};
    CopyTarget target{.write = &Printing::print, .context = &printing};
    SendMessage(viewer, VWM_COPY, 0, toParam(&target));
    TAMREL_TRY(checkView(viewer));
    if (!target.taken) printing.print(&printing, GetClipboardUnicodeText());
    // The writer's own failure is the caller's to tell; the parser has told what stopped it.
    if (!target.taken || target.whole || printing.failed) return {};
    return {Error::kReadFault, formatText("The text of %s could not be copied to its end.", path)};
}

}  // namespace tamrel::view
