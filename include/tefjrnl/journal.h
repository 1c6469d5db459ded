#pragma once

// TEFJRNL: the activity log, which holds events of replication and transmission between sites.

#include <cstdint>
#include <memory>
#include <string>

#include "base/clock.h"
#include "base/export.h"
#include "tefjrnl/event.h"
#include "tnl/module.h"
#include "tnl/replication.h"
#include "window/types.h"

namespace tamrel {

namespace tefjrnl {
struct EventStore;
class LogWindow;
}  // namespace tefjrnl

enum class LEVEL { Critical, Major, Minor, Information, Other };

/// What the journal's calls answer. From 150 on, the ids of the library's texts.
enum JournalStatus : int {
    kJournalBadEventId = -1,
    kJournalOk = 0,
    kJournalNoSettings = 1,  ///< TADMIN.CFG is missing.
    kJournalCannotOpen = 150,
    kJournalNoMemory,
    kJournalCannotAccess,
    kJournalCannotDelete,
    kJournalUnknownError,
    kJournalSomeNotDeleted,
};

enum JournalCommand {
    kJournalDelete = 10,
    kJournalFields,
    kJournalQuery,
    kJournalRefresh,
    kJournalClearAll,
    kJournalTest,
};

/// The journal of the current site. It must outlive its windows.
class TAMREL_API JRNL {
public:
    using EventId = decltype(JRNLEVENT::Event_ID);

    /// Opens the database, creating it if need be. If that fails, each call that needs it tries again.
    /// Messages belong to `console`, by default the main window.
    explicit JRNL(HWND console = 0);
    ~JRNL();
    JRNL(const JRNL&) = delete;
    JRNL& operator=(const JRNL&) = delete;

    JournalStatus LOADCONFIG();
    JournalStatus DBOPEN();

    /// The texts are OEM, may be null, and are cut to their fields. The prefix of the new id and the
    /// origination are this site's ID unless given.
    JournalStatus DBEVENTADD(const char* prefix, const char* type, const char* status, LEVEL level,
                             std::uint16_t code, const char* origination, const char* destination,
                             EventId* newId = nullptr);
    JournalStatus DBEVENTADD(const char* prefix, const char* type, const char* status, const char* level,
                             std::uint16_t code, const char* origination, const char* destination,
                             EventId* newId, std::uint8_t colorLevel);

    /// A null text leaves its field alone. The event gets this site and the present time, and keeps its
    /// colour.
    JournalStatus DBEVENTUPDATE(const char* id, const char* type, const char* status, LEVEL level,
                                std::uint16_t code, const char* origination, const char* destination);
    JournalStatus DBEVENTUPDATE(const char* id, const char* type, const char* status, const char* level,
                                std::uint16_t code, const char* origination, const char* destination);

    /// Deletes the events that are older than the purge age; none when that is 0.
    JournalStatus DBPURGE();
    void DBSETPURGETIME(std::uint16_t days);
    /// For each tick of the console's timer: purges when that is due.
    void DBHANDLETIMER();

    /// Answers 0 for no record, else 1.
    int DBGETREPTABLEINFO(HWND console, TCON_REPTABLE* table) const;

    /// Each MDIINIT needs its MDIDONE, which answers how many users the window class still has.
    static bool MDIINIT();
    static int MDIDONE();
    /// Opens the activity log. Answers its window, or 0 after a message.
    HWND MDICREATE(HWND console);
    static LRESULT MDIWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static const char* MDIGETTOOLMENU();
    /// A log window's answer to TNL_WM_GETSTATE.
    static LRESULT JRNLCHECKMENUS(HWND window, std::uint16_t kind);

private:
    friend class tefjrnl::LogWindow;

    void readPurgeSettings();
    void saveConfig();
    void saveLastPurge(UnixTime time);
    void showFailure(JournalStatus status) const;

    std::unique_ptr<tefjrnl::EventStore> store_;
    HWND console_;
    HWND mainWindow_ = 0;
    std::uint16_t purgeDays_ = 0;
    UnixTime lastPurge_ = 0;  ///< When the last purge by the timer began.
    int ticks_ = 0;
    std::string journalPath_;
    std::string fieldFilePath_;
};

TAMREL_EXPORT TnlInstance JRNLGETLIBINSTANCE();

}  // namespace tamrel
