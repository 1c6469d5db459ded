#include "documents.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "meter_window.h"
#include "settings.h"
#include "tautil/file_questions.h"
#include "tautil/message.h"

namespace tamrel::tmet {

void openDefaultDocument() {
    const std::string path = joinPath(TCon_GetDataDir(), kLicenseDatabaseFile);
    fileExists(path) ? openLicenseWindow(path) : createDocument(path);
}

void createDocument(const std::string& path) {
    // Nothing could take the place of a file of another kind.
    if (!isLicenseDatabase(path) && !isUsageLog(path))
        return reportFailure(formatText("%s\rIts name must end in .LIC or .LOG.", kCannotCreate));
    if (!TaUtil_MakeRoomFor(kCaption, path, [&] { MeterWindow::letGoOf(path); })) return;
    const WaitCursor wait;
    if (LSMCREATE(path.c_str()) != kLsSuccess)
        return reportFailure(
            formatText("%s\r%s: Make sure that the directory exists, has room and may be written to.",
                       kCannotCreate, path));
    MeterWindow::reloadAllOn(path);
    isLicenseDatabase(path) ? openLicenseWindow(path) : openLogWindow(path);
}

void openDocument(const std::string& path) {
    const std::string database = databaseOf(path);
    if (isLicenseDatabase(database)) {
        rebuildLicenseCache(database);
        openLicenseWindow(path);
    } else if (isUsageLog(database)) {
        database == path ? openLogWithOptions(path, "", {}) : openLogWindow(path);
    }
}

}  // namespace tamrel::tmet
