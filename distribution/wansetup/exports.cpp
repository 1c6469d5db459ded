#include <cstdarg>
#include <cstdio>

#include "base/drives.h"
#include "dialogs/dialogs.h"
#include "disks/loading.h"
#include "help.h"
#include "site_window.h"
#include "tautil/message.h"
#include "tconapi/console.h"
#include "texts.h"
#include "velkrnl/path.h"
#include "wansetup/wansetup.h"
#include "window/choosers.h"

namespace tamrel {

using namespace wansetup;

namespace {

bool reported(const Status& status) {
    return reportFailure(TCon_GetMainWindow(), status);
}

int askInPlace(HWND owner, PathQuestion question, char* buffer) {
    if (!buffer) return IDCANCEL;
    const std::span field(buffer, kWanSourcePathSize);
    std::string path(fieldText(field));
    return askForPath(owner, question, path) && storeText(field, path) ? IDOK : IDCANCEL;
}

}  // namespace

int SUP_OPEN_WANSETUP_INF() {
    return reported(planner().beginJob());
}

int SUP_ADDGENERAL_WANSETUP_INF() {
    return reported(planner().writeProduct());
}

int SUP_ADDSITE_WANSETUP_INF(const char* siteId) {
    return siteId && reported(planner().addSiteId(siteId));
}

int SUP_ADDSITEDESC_WANSETUP_INF(const char* siteName) {
    return siteName && reported(planner().addSiteName(siteName));
}

int SUP_CLOSE_WANSETUP_INF() {
    return planner().choices.mode != StartMode::kNothing;
}

int SUP_RUN_BATCHINS() {
    return reported(planner().run());
}

void CHECKDELAYEDRUN() {
    reported(planner().runIfDue());
}

int SUP_SET_TIME_WANSETUP_INF(std::uint32_t siteCount, HWND owner) {
    return chooseTime(owner, siteCount, planner().choices);
}

int SUPGETDISKDIRPATH(char* buffer, std::uint16_t size) {
    return buffer && storeText({buffer, size}, wanjob::disksDirectory());
}

int SUP_PREPAREDISKSDIRECTORY(const char* productCode, const char* source, HWND owner) {
    return productCode && source && loadDisks(owner, productCode, source);
}

int COPYFIRSTPRODUCT(HWND owner, char* path) {
    return askInPlace(owner, PathQuestion::kFirstProduct, path);
}

int COPYANOTHERPRODUCT(HWND owner, char* path) {
    return askInPlace(owner, PathQuestion::kAnotherProduct, path);
}

void BROWSEFORDIR(HWND dialog, int control) {
    browseForDirectory(dialog, control);
}

int SUP_MDIINIT() {
    return registerSiteWindow();
}

int SUP_MDIDONE() {
    return unregisterSiteWindow();
}

int SUP_MDIEXECUTE(HWND, const char* siteDatabase) {
    return siteDatabase && openSiteWindow(siteDatabase);
}

const HelpData* INITSSHELP(HWND window, std::uint16_t context) {
    return &setHelpContext(window, context);
}

TnlInstance SUP_LIBINSTANCE() {
    return &kStrings;
}

int SUP_LOADSTRING(std::uint16_t id, char* buffer, std::uint16_t size) {
    return buffer && size > 0 ? static_cast<int>(storeTextCut({buffer, size}, kStrings[id])) : 0;
}

void SUP_UTILERROR(unsigned id, ...) {
    const std::string format(kStrings[static_cast<std::uint16_t>(id)]);
    char text[512];
    std::va_list arguments;
    va_start(arguments, id);
    std::vsnprintf(text, sizeof text, format.c_str(), arguments);
    va_end(arguments);
    TaUtil_ShowMessage(kStrings[kTitle], "%s", text);
}

int SUP_UTILBROWSE(HWND dialog, int control, std::uint16_t titleId, bool asUnc, char* out, std::uint16_t size,
                   const char* patterns) {
    if (!out || !patterns) return 0;
    const std::optional<FileChoice> choice = GetOpenFileName(dialog, {.title = std::string(kStrings[titleId]),
                                                                      .types = {{patterns, patterns}},
                                                                      .directory = currentDirectory()});
    if (!choice) return 0;
    const std::string path = asUnc ? Krnl_PathToUNC(toLower(choice->path())) : toLower(choice->path());
    if (!storeText({out, size}, path)) return reportFailure(dialog, Status::about(path, Error::kTooLong));
    SetWindowText(GetDlgItem(dialog, control), path);
    return 1;
}

int SUP_LISTITEMADD(std::vector<Bytes>* list, const void* item, std::uint16_t size) {
    if (!list || !item) return -1;
    list->emplace_back(toBytes(asBytes({static_cast<const char*>(item), size}))).push_back({});
    return 0;
}

}  // namespace tamrel
