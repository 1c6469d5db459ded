/*
 * Keeps the one session of the process, with the licence file and the usage log open in it. LSINIT
 * and LSDONE count nested starts: only the first opens and only the last closes, and the starts
 * between share the first one's path and status. Callers reach the files through openSession(),
 * which gives null unless that first start succeeded. If the log cannot be opened, a new one is
 * made and the opening is tried once more.
 */
#include "session.h"

#include <memory>

#include "base/file_system.h"
#include "base/path.h"
#include "settings.h"
#include "vellsl/record_cursor.h"
#include "vellsl/vellsl.h"
#include "velnet/drives.h"
#include "velnet/network.h"

namespace tamrel {
namespace vellsl {
namespace {

struct Starts {
    int count = 0;
    LsStatus firstStatus = kLsSuccess;
    std::string databasePath;
    // Never destroyed at exit, when the engine may have gone already.
    Session* session = nullptr;
} starts;

std::string databasePathFor(const char* path) {
    if (path == kLsPreviousPath) return starts.databasePath;
    if (!path) return oemToAnsi(settings().config.databasePath);
    // A directory gets the standard file name added; any other path is taken as the file itself.
    return directoryExists(path) ? joinPath(path, kLicenseDatabaseFile) : path;
}

bool hasReportedDamage(const Database& file) {
    const DbStatus status = file.status();
    return status == kDbInterrupted || status == kDbIncompleteRecord || status == kDbRecordDataError ||
           status == kDbBadChecksum || status == kDbCorruptNode;
}

LsStatus open(Session& session, const std::string& path) {
    if (!session.engine) return kLsSystemUnavailable;
    settings().applyTimeoutTo(session.engine);
    if (Net_GetNetworkType() == kNetworkNone) return kLsNetworkUnavailable;
    session.server = Net_GetServerFromPath(path);
    session.logPath = joinPath(directoryOf(path), kUsageLogFile);
    const bool isOpen = openLicenseDatabase(session.licenses, session.engine, path) &&
                        openOrCopyLog(session.log, session.engine, session.logPath);
    return isOpen ? kLsSuccess : kLsSystemUnavailable;
}

}  // namespace

Session* openSession() {
    return starts.firstStatus == kLsSuccess ? starts.session : nullptr;
}

bool openOrCopyLog(Database& log, const DbSession& engine, const std::string& path) {
    if (openUsageLog(log, engine, path)) return true;
    // The copy fails when another workstation has been quicker, whose log serves as well.
    LSCREATELOGDB(path.c_str(), false);
    return openUsageLog(log, engine, path);
}

}  // namespace vellsl

using vellsl::starts;

LsStatus LSINIT(const char* path) {
    // A failed first start is counted too: later ones get its status without a new try, and it
    // takes as many LSDONE calls to get back to 0.
    if (starts.count++ > 0) return starts.firstStatus;
    Net_Init();
    starts.databasePath = vellsl::databasePathFor(path);
    starts.session = new vellsl::Session;
    return starts.firstStatus = vellsl::open(*starts.session, starts.databasePath);
}

std::optional<std::string> damagedMeterFile() {
    if (!starts.session) return std::nullopt;
    if (vellsl::hasReportedDamage(starts.session->licenses)) return starts.databasePath;
    if (vellsl::hasReportedDamage(starts.session->log)) return starts.session->logPath;
    return std::nullopt;
}

LsStatus LSDONE() {
    if (starts.count == 0) return kLsUnknownStatus;
    if (--starts.count > 0) return kLsSuccess;
    // Taken out first, so that openSession() already answers null during the closing. The log is
    // closed even if closing the licence file fails.
    const std::unique_ptr<vellsl::Session> session(std::exchange(starts.session, nullptr));
    const bool closedLicenses = session->licenses.close();
    const bool closedLog = session->log.close();
    Net_Done();
    return vellsl::statusOf(closedLicenses && closedLog);
}

}  // namespace tamrel
