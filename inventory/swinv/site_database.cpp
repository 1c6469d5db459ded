// The counted open of the site's application database.

#include <memory>

#include "base/path.h"
#include "site_database.h"
#include "store.h"
#include "swinv/swinv.h"
#include "tautil/message.h"
#include "tautil/programs.h"
#include "tconapi/console.h"

namespace tamrel {
namespace {

constexpr std::string_view kConvertQuestion =
    "Your Application Database is in an old format, and cannot be opened as is.\r\r"
    "Do you wish to convert it to the new format?";

struct SiteDatabase {
    // Tries the existing file first, then the converter, then a new file. With `quiet` an old file
    // is converted without a question. The converter must end with 0 before the file is tried
    // again.
    bool open(bool quiet) {
        const std::string path = swinv::siteDatabasePath();
        const auto openExisting = [&] { return file.open(session, path, appdb::kOpenFlags, appdb::kKind); };
        if (!session) return false;
        if (openExisting()) return true;
        if (isFileForConverter(path, file.status())) {
            if (!quiet && !TaUtil_AskYesNo("Software Inventory", kConvertQuestion)) return false;
            Result<Process> converter = TaUtil_StartConverter(path);
            return converter && converter->wait() == 0 && openExisting();
        }
        // A new file gets its information record at once, with counts of zero.
        if (file.create(session, path, appdb::kOpenFlags, appdb::kKind, appdb::kBanner))
            return swinv::Store(file).recount();
        return false;
    }

    // Declared before `file`, so that it is destroyed after it.
    DbSession session;
    Database file;
    int opens = 1;
};

std::unique_ptr<SiteDatabase> siteDatabase;  // null while it is closed

}  // namespace

std::string swinv::siteDatabasePath() {
    return joinPath(TCon_GetDataDir(), appdb::kFileName);
}

std::uint16_t SWINVOPEN(bool quiet) {
    // Later opens share the file and only raise the count: two opens need two closes, and `quiet`
    // no longer matters.
    if (siteDatabase) {
        ++siteDatabase->opens;
        return kSwinvOk;
    }
    auto opened = std::make_unique<SiteDatabase>();
    if (!opened->open(quiet)) return kSwinvFailed;
    // Stored only once it is open, so a failed attempt leaves the database closed and the next
    // call tries again.
    siteDatabase = std::move(opened);
    return kSwinvOk;
}

std::uint16_t SWINVOPENEX(PSP* psp) {
    if (psp == nullptr || SWINVOPEN(false) != kSwinvOk) return kSwinvFailed;
    *psp = *siteDatabase->file.psp();
    // The copy serves until the last SWINVCLOSE. This call counts as an open and needs a close of
    // its own.
    return kSwinvOk;
}

std::uint16_t SWINVCLOSE() {
    if (siteDatabase && --siteDatabase->opens == 0) siteDatabase.reset();
    return kSwinvOk;
}

std::uint16_t SWINVREBUILD() {
    SwinvOpen database;
    return database && swinv::Store(database.psp()).recount() ? kSwinvOk : kSwinvFailed;
}

}  // namespace tamrel
