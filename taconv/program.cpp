// One run of the converter: the choice of the kind, the messages, and the ending.

#include "program.h"

#include <algorithm>

#include "base/path.h"
#include "base/site.h"
#include "conversion.h"
#include "tautil/message.h"
#include "tnl/conversion.h"
#include "tnl/module.h"
#include "velutil/message.h"
#include "window/atoms.h"
#include "window/icon.h"
#include "window/window.h"
#include "work_files.h"

namespace tamrel::taconv {
namespace {

constexpr const char* kWindowClass = "CnvrtClass";

constexpr std::string_view kCannotOpen = "Unable to open database.";
constexpr std::string_view kCannotCreate = "Unable to create new database.";
constexpr std::string_view kCannotDelete = "Unable to delete old database.";
// The %s receives the name under which the new file was kept.
constexpr std::string_view kCannotRename =
    "Unable to rename new database.\r\rYour converted database or log is named %s.";
constexpr std::string_view kRecordFailure = "Error enumerating database records.";
constexpr std::string_view kCancelled =
    "The file conversion was cancelled. You will not be able to open the database until you allow the "
    "conversion to complete.";
constexpr std::string_view kNotValidCaption = "Can Not Convert";
constexpr std::string_view kNotValid =
    "Unable to convert database.  The database may not be valid or is in Tamrel Administrator 1.0 format.";

// What one extension implies: the banner and tag that the old file must carry, the module named to
// the console afterwards, and the function that fills the new file.
struct Kind {
    std::string_view extension;
    std::string_view oldBanner;
    std::uint32_t oldTag;
    TnlModuleId module;
    Outcome (*convert)(Conversion&);
};

// Extensions stand here in capitals and without the dot, because the lookup converts only the
// path's own. The banners are compared with the file's header, so they must keep the exact old
// wording.
constexpr Kind kKinds[] = {
    {"LIC", "Tamrel Administrator License Metering Database v1.50", dbTag("TLIC"), kMeteringModuleId,
     convertLicenses},
    {"LOG", "Tamrel Administrator License Metering Log v1.50", dbTag("TLOG"), kMeteringModuleId,
     convertUsageLog},
    {"DST", "Tamrel Administrator Software Distribution Job Queue v1.50", dbTag("TDQD"),
     kDistributionModuleId, convertJobQueue},
    {"DAT", "Tamrel Administrator Application Database v1.50", dbTag("TAPP"), kInventoryModuleId,
     convertApplications},
    {"INV", "Tamrel Administrator LAN Inventory Database v1.50", dbTag("TINV"), kInventoryModuleId,
     convertInventory},
};

/// For what keeps the converter from starting, which gets no box.
bool decline(std::string_view reason) {
    printErrorLine(formatText("taconv: %s", reason));
    return false;
}

bool fail(std::string_view message) {
    // The message goes in as an argument, so a percent sign in a file name is not taken for a
    // format.
    TaUtil_ShowMessage(kCaption, "%s", message);
    return false;
}

// Converts the working copy into the new file and reports its own failures. The old database is
// local, so it is gone before replaceFile touches the original.
bool buildNewFile(const Kind& kind, const WorkFiles& files, const Options& options, HWND owner) {
    OldDatabase old;
    if (!old.open(files.copyPath(), kind.oldBanner, kind.oldTag)) {
        Util_MsgBoxFormat(owner, kNotValid, kNotValidCaption, MB_ICONEXCLAMATION);
        return fail(kCannotOpen);
    }
    Conversion conversion(old, files.newPath(), options, owner);
    const Outcome outcome = kind.convert(conversion);
    // Comes before the messages below, so none of them appears beside a progress display. It is
    // also reached when the conversion ended before progress was opened.
    conversion.closeProgress();
    // Asked before the outcome, since a cancelled run would otherwise be reported as a record
    // failure.
    if (conversion.isCancelled()) return fail(kCancelled);
    return outcome == Outcome::kDone ||
           fail(outcome == Outcome::kNotCreated ? kCannotCreate : kRecordFailure);
}

// Works on a copy and leaves the original alone until the last line, so each earlier return leaves
// the file as it was. `original` stays open throughout, which keeps the others out until the
// replacement is done.
bool replaceFile(const Kind& kind, WorkFiles& files, const Options& options, HWND owner) {
    // Nobody else can use the file from here on, so nothing that they write can be lost.
    Result<File> original = File::open(options.path, {Access::kRead, Deny::kAll});
    if (!original) return fail(formatText("%s\r\r%s", kCannotOpen, original.status().message()));
    // Tested now, because otherwise a file that cannot be replaced would come to light only after
    // the whole conversion.
    if (!canWriteTo(options.path) || fileInfo(options.path).valueOr({}).isReadOnly())
        return fail(kCannotDelete);

    if (!files.takeCopyOf(*original).ok()) return fail(kCannotCreate);
    // The user has already been told why, so no second message follows.
    if (!buildNewFile(kind, files, options, owner)) return false;
    // The finished file is kept if it cannot take the original's place, and the message gives its
    // name.
    return files.replace(*original).ok() || fail(formatText(kCannotRename, files.keepNewFile()));
}

void tellConsole(const std::string& path, TnlModuleId module) {
    const HWND console = FindWindow(kConsoleClassName);
    // A posted message is handled later and in another process, where a pointer to the path would
    // mean nothing, so an atom carries it.
    Atom name(path);
    if (console &&
        PostAtomMessage(console, RegisterWindowMessage(kConversionEndedMessage), name.get(), module))
        (void)name.release();
}

}  // namespace

bool convertDatabase(const Options& options) {
    // For a path ending in "seats.lic" the lookup compares "LIC" and finds the first row.
    const auto kind = std::ranges::find(kKinds, toUpperAscii(extensionOf(options.path)), &Kind::extension);
    if (kind == std::end(kKinds))
        return decline(options.path + ": Only .DST, .LIC, .LOG, .INV and .DAT files can be converted.");
    if (Site::id().size() != Site::kIdLength)
        return decline("TADMIN.CFG has no SiteID of three characters. Does TAMREL_SITE name a site?");
    WorkFiles files;
    if (const Status status = files.reserveIn(directoryOf(options.path)); !status.ok())
        return decline(status.message());

    // The checks above need no window and answer on the error line. From here on failures are
    // shown in message boxes.
    const WaitCursor wait;
    RegisterClass({.name = kWindowClass, .icon = Icon::Console});
    Window owner;
    if (!replaceFile(*kind, files, options, owner.create({.className = kWindowClass}))) return false;
    // Reached only after the replacement, so the console is never told of a file that is still the
    // old one.
    if (options.tellsConsole) tellConsole(options.path, kind->module);
    return true;
}

}  // namespace tamrel::taconv
