// The three dialogs that ask where a disk is.
#include "base/drives.h"
#include "base/format.h"
#include "base/text.h"
#include "controls.h"
#include "disks/loading.h"
#include "help.h"
#include "tconapi/console.h"
#include "texts.h"
#include "velgui/browse_edit.h"
#include "velutil/browse.h"
#include "wansetup/wansetup.h"
#include "window/icon.h"
#include "window/placement.h"

namespace tamrel::wansetup {
namespace {

constexpr int kMaxSourceLength = kWanSourcePathSize - 1;

DialogTemplate pathLayout(const char* title, ui::Node prompt, Control field) {
    using namespace ui;
    // clang-format off
    return {title, Column{
        std::move(prompt),
        Form{{"&Path:", BrowseEdit{field}.limit(kMaxSourceLength)}},
        Buttons{Ok{}, Cancel{}, Help{}}},
        Icon::Package};
    // clang-format on
}

class PathDialog : public HelpedDialog {
public:
    PathDialog(const char* title, ui::Node prompt, Control field, HelpContext help, std::string& path)
        : HelpedDialog(pathLayout(title, std::move(prompt), field), help), field_(field), path_(path) {}

private:
    void onInit() override {
        setText(field_, path_);
        focus(field_);
        placeHighOnScreen(*this);
    }

    void onClick(int id) override {
        if (id == field_) browseForDirectory(handle(), field_);
    }

    void onOk() override {
        const std::string typed(trim(text(field_)));
        const Result<std::string> path = typed.starts_with('/') ? pathFromArgument(ansiToUtf8(typed)) : typed;
        if (!path) return refuse(field_, path.status());
        if (path->size() > kMaxSourceLength) return refuse(field_, Status(Error::kTooLong));
        path_ = *path;
        end(IDOK);
    }

    Control field_;
    std::string& path_;
};

}  // namespace

bool askForPath(HWND owner, PathQuestion question, std::string& path) {
    if (question == PathQuestion::kFirstProduct) {
        const ui::Text prompt{
            "No product has been copied to the DISKS directory yet. Enter the drive or "
            "directory that holds disk 1 of the product."};
        return PathDialog("Create Disks Directory", prompt, kFirstProductPath, kFirstDiskHelp, path)
                   .run(owner) == IDOK;
    }
    const ui::Text prompt{"Enter the drive or directory that holds disk 1 of the product."};
    return PathDialog("Load Product Disks", prompt, kAnotherProductPath, kFirstDiskHelp, path).run(owner) ==
           IDOK;
}

bool askForNextDisk(HWND owner, int number, std::string& path) {
    using namespace ui;
    const Column prompt{Text{"Insert this disk, or enter the directory that holds it:"},
                        Label{kDiskLabel, formatText("Disk %d", number)}.bold()};
    return PathDialog("Insert Next Disk", prompt, kNextDiskPath, kNextDiskHelp, path).run(owner) == IDOK;
}

void browseForDirectory(HWND dialog, int field) {
    const std::optional<std::string> chosen =
        Util_BrowsePath(dialog, kStrings[kSelectDirectory], {}, kMaxSourceLength);
    if (chosen) SetWindowText(GetDlgItem(dialog, field), toLower(TCon_PathToStore(*chosen)));
}

}  // namespace tamrel::wansetup
