/*
 * Manages the sessions and the settings that belong to them. A session owns its settings through a
 * shared pointer, so handles that share them see later changes and can outlive the session. The
 * functions that get or set a value accept a null session and then change nothing.
 */
#include "handle/session.h"

#include <algorithm>

#include "base/ini_file.h"
#include "base/path.h"
#include "base/text.h"
#include "dbengine/veldb.h"

namespace tamrel {

void dbengine::Settings::readDbSettings(std::string_view databasePath) {
    // The flag is set before loading, so a file that is missing or unreadable is not looked for
    // again.
    if (std::exchange(fileWasRead, true)) return;
    const Result<IniFile> file = IniFile::load(joinPath(directoryOf(databasePath), "TEFDATA.DAT"));
    if (!file) return;
    constexpr std::string_view kSection = "VELDB";
    if (startsWithIgnoringCase(file->get(kSection, "WriteQueue"), "Off")) writeQueue = false;
    lockRetryMilliseconds = std::max(file->getInt(kSection, "LockRetryDelay", lockRetryMilliseconds), 0);
    // The field has 16 bits, so the value is limited before it is narrowed: 70000 becomes 65535,
    // and -1 becomes 0. Without an entry the present value stays.
    maxLockWaitSeconds = std::clamp(file->getInt(kSection, "MaxLockWait", maxLockWaitSeconds), 0, 0xFFFF);
}

bool DBINIT(DBSESSION** session) {
    if (!session) return false;
    *session = new DBSESSION;
    return true;
}

bool DBDONE(DBSESSION** session) {
    // Clears the caller's pointer as well, so that a second call deletes null and does nothing.
    if (session) delete std::exchange(*session, nullptr);
    return true;
}

std::uint16_t DBLOCKINGTIMEOUTGET(DBSESSION** session) {
    return session && *session ? (*session)->settings->maxLockWaitSeconds : 0;
}

std::uint16_t DBLOCKINGTIMEOUTSET(DBSESSION** session, std::uint16_t seconds) {
    if (session && *session) (*session)->settings->maxLockWaitSeconds = seconds;
    // Reads the value back, so a missing session gives 0 and not the seconds passed in.
    return DBLOCKINGTIMEOUTGET(session);
}

std::uint16_t DBSECURITYSET(DBSESSION** session, std::uint16_t level) {
    constexpr std::uint16_t kLevelWasSet = 0x1000;
    const auto lowByte = static_cast<std::uint8_t>(level);
    if (session && *session) (*session)->settings->securityLevel = lowByte;
    // For the level 0x0203 the setting becomes 3 and the result is 0x1003. The result is the same
    // without a session.
    return kLevelWasSet | lowByte;
}

bool DBWRITEQUEUE(DBSESSION** session, bool on) {
    if (session && *session) (*session)->settings->writeQueue = on;
    return on;
}

int VELDBCHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch) {
    return caller ? checkVersion(suiteVersion("VELDB7"), *caller, onMismatch) : -1;
}

int CHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch) {
    return VELDBCHECKVERSION(caller, onMismatch);
}

const char* DBNOTICE() {
    return "Tamrel database engine VELDB7";
}

}  // namespace tamrel
