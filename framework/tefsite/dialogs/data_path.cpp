// The two ways of choosing a data path.
#include "dialogs/data_path.h"

#include "base/drives.h"
#include "base/format.h"
#include "editing/messages.h"
#include "tconapi/console.h"
#include "tefsite/tefsite.h"
#include "velnet/drives.h"
#include "velutil/browse.h"
#include "window/dialog.h"

namespace tamrel {

using namespace tefsite;

namespace {

constexpr std::string_view kBrowseTitle = "Site Data Path";

// Returns the path in the form that TCon_PathToStore gives it, or nothing when the user picked
// none.
std::optional<std::string> chooseDirectory(HWND owner, std::string_view title, std::string_view start) {
    const std::optional<std::string> path = Util_BrowsePath(owner, title, start);
    return path ? std::optional(TCon_PathToStore(*path)) : std::nullopt;
}

DialogTemplate locationLayout() {
    using namespace ui;
    // clang-format off
    return {"Select Data Location", Column{
        ListBox{kLocationList}.columns({"Drive", "Share"}).width(44),
        Buttons{Ok{}, Cancel{}, Button{kBrowseButton, "&Browse..."}}}};
    // clang-format on
}

/// Offers the shares to which drives are mapped.
class LocationDialog : public Dialog {
public:
    LocationDialog() : Dialog(locationLayout()) {}

    const std::string& choice() const { return choice_; }

private:
    void onInit() override {
        // Each line is the drive, a tab and the share, as in "F:\", tab, share. Drives below C and
        // those without a share are left out.
        for (const Drive& drive : listDrives())
            if (const auto share = Net_GetShareFromUnc(drive.unc); share && drive.letter >= 'C')
                list(kLocationList).add(formatText("%c:\\\t%s", drive.letter, *share));
        list(kLocationList).select(0);
    }

    void onOk() override {
        const std::string line = list(kLocationList).selectedText();
        // Keeps what follows the tab, which is the share without its drive. A line without a tab
        // is kept whole, since npos + 1 wraps round to 0; an empty line thus gives an empty
        // choice, which TASITE_BROWSEDATAPATH2 turns down.
        choice_ = line.substr(line.find('\t') + 1);
        end(IDOK);
    }

    void onDoubleClick(int) override { onOk(); }

    void onClick(int id) override {
        if (id != kBrowseButton) return;
        // Cancelling the browser gives an empty choice and leaves this dialog open, so that a
        // share can still be picked.
        choice_ = chooseDirectory(handle(), kBrowseTitle, {}).value_or("");
        if (!choice_.empty()) end(IDOK);
    }

    std::string choice_;
};

}  // namespace

bool tefsite::putPath(HWND field, std::string_view path) {
    // The length is tested before the field is touched, so a path that is too long leaves the old
    // text in place. A path of exactly kMaxSitePathLength fits.
    if (std::ssize(path) > kMaxSitePathLength) {
        warn(field, formatText("The path %s is longer than %d characters.", path, kMaxSitePathLength));
        return false;
    }
    SetWindowText(field, path);
    return true;
}

bool tefsite::browseForDataPath(HWND field, std::string_view title) {
    // Browsing starts from what the field holds now.
    const std::optional<std::string> path = chooseDirectory(GetParent(field), title, GetWindowText(field));
    return path && putPath(field, toLower(*path));
}

bool TASITE_BROWSEDATAPATH(HWND dialog, int control) {
    return browseForDataPath(GetDlgItem(dialog, control), kBrowseTitle);
}

bool TASITE_BROWSEDATAPATH2(HWND dialog, int control) {
    LocationDialog locations;
    return locations.run(dialog) == IDOK && !locations.choice().empty() &&
           putPath(GetDlgItem(dialog, control), toLower(locations.choice()));
}

}  // namespace tamrel
