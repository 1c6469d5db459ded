// The journal's settings, events and purge. log_window.cpp has its window.

#include "tefjrnl/journal.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/module.h"
#include "base/path.h"
#include "base/site.h"
#include "event_store.h"
#include "tconapi/console.h"
#include "texts.h"
#include "window/input.h"

namespace tamrel {

using namespace tefjrnl;

namespace {

constexpr const char* kSection = "Journal";
constexpr const char* kPurgeDaysKey = "PurgeDays";
constexpr const char* kLastPurgeKey = "LastPurge";
constexpr const char* kFieldFileKey = "JrnlFldPath";
// The timer rereads the purge settings at each sixth tick.
constexpr int kTicksPerReading = 6;

/// What leaves room in an event's id for the colon and the number.
constexpr std::size_t kMaxPrefixLength = 10;
// An id of 20 characters is still looked up, one of 21 is refused.
constexpr std::size_t kMaxIdArgumentLength = 20;

// The texts are numbered in the order of LEVEL, so Information, the fourth, is text 103. A new
// level needs its text at the matching place.
std::string levelText(LEVEL level) {
    return ansiToOem(kTexts[static_cast<std::uint16_t>(kFirstLevelText + static_cast<int>(level))]);
}

// The higher the number, the graver the level; what is not listed shares 0.
std::uint8_t colorOf(LEVEL level) {
    switch (level) {
    case LEVEL::Critical: return 3;
    case LEVEL::Major: return 2;
    case LEVEL::Minor: return 1;
    default: return 0;
    }
}

/// What an add and an update both do to an event.
void describe(JRNLEVENT& event, const char* type, const char* status, const char* level, std::uint16_t code,
              const char* origination, const char* destination) {
    // A null argument leaves its field as it was, so an update can change just a part. Code, site
    // and time are overwritten regardless, which means that an updated event also starts its age
    // for the purge anew.
    if (type) event.Type.assignCut(type);
    if (status) event.Status.assignCut(status);
    if (level) event.Level.assignCut(level);
    if (origination) event.Origination_Site.assignCut(origination);
    if (destination) event.Destination_Site.assignCut(destination);
    event.Code = code;
    event.Site.assignCut(TCon_GetSiteID());
    event.Time = {Timestamp::now()};
}

// The lock is held from drawing the number to adding the record. The id is the prefix, cut to ten
// characters, a colon and eight hexadecimal digits: number 42 under ABC becomes ABC:0000002a.
TdbStatus addUnderNewId(EventStore& store, JRNLEVENT& event, std::string_view prefix) {
    tdb::FileLock lock(store.database);
    if (!lock) return lock.status();
    const std::int32_t number = store.database.uniqueId();
    if (number < 0) return kTdbAddFailed;
    event.Event_ID.assignCut(formatText("%s:%08lx", prefix.substr(0, kMaxPrefixLength), number));
    const TdbStatus added = store.events.add(event);
    return added != kTdbOk ? added : lock.release();
}

/// The reporting library is optional.
void reportCriticalError(const JRNLEVENT& event) {
    using Report = void(const char* origination, const char* destination);
    if (const Result<Module> library = Module::load("TEFERR1.DLL"))
        if (Report* const report = library->find<Report>("ReportCriticalError"))
            report(event.Origination_Site.chars, event.Destination_Site.chars);
}

}  // namespace

// The result of opening is not kept. Adding, updating, purging and creating the window call
// DBOPEN() again, so an early failure can still be made good later.
JRNL::JRNL(HWND console) : console_(console) {
    DBOPEN();
}

JRNL::~JRNL() {
    store_.reset();
    saveConfig();
}

// The order matters: saveConfig() does nothing while journalPath_ is empty, and it writes
// lastPurge_ and the field file's path, so all of them are set before it is called.
JournalStatus JRNL::LOADCONFIG() {
    if (!fileExists(Site::consoleSettingsPath())) return kJournalNoSettings;
    readPurgeSettings();
    journalPath_ = joinPath(TCon_GetDataDir(), kJournalFileName);
    fieldFilePath_ = readSetting(Site::consoleSettingsPath(), kSection, kFieldFileKey);
    if (fieldFilePath_.empty()) fieldFilePath_ = joinPath(TCon_GetProgramDir(), "activity.fld");
    saveConfig();
    return kJournalOk;
}

void JRNL::readPurgeSettings() {
    purgeDays_ = static_cast<std::uint16_t>(TCon_GetProfileInt(kSection, kPurgeDaysKey, 0));
    // A missing or unreadable time becomes 0, which the timer takes to mean that no purge has
    // happened yet.
    lastPurge_ = parseInteger(readSetting(Site::consoleSettingsPath(), kSection, kLastPurgeKey)).value_or(0);
}

/// The site manager and other consoles change the purge settings too, so the file's values hold.
void JRNL::saveConfig() {
    // An empty path means that the settings were never loaded, so the members hold nothing worth
    // writing. A missing file is not created here.
    if (journalPath_.empty() || !fileExists(Site::consoleSettingsPath())) return;
    IniFile::update(Site::consoleSettingsPath(), [&](IniFile& settings) -> Status {
        // The two purge values are written just where the file has none. If another console has
        // put 30 days there while this object still holds 3, the 30 stays. The paths below are
        // written each time.
        if (!settings.find(kSection, kPurgeDaysKey)) TAMREL_TRY(settings.set(kSection, kPurgeDaysKey, "0"));
        if (settings.getInt(kSection, kLastPurgeKey) == 0)
            TAMREL_TRY(settings.set(kSection, kLastPurgeKey, std::to_string(lastPurge_)));
        TAMREL_TRY(settings.set(kSection, "JrnlPath", TCon_PathToStore(journalPath_)));
        return settings.set(kSection, kFieldFileKey, TCon_PathToStore(fieldFilePath_));
    }).ignore();
}

// Does its work once; later calls return at the first line. The settings are loaded when the path
// is still unknown, and the journal file is created when it does not exist.
JournalStatus JRNL::DBOPEN() {
    if (store_) return kJournalOk;
    if (journalPath_.empty())
        if (const JournalStatus status = LOADCONFIG()) return status;
    // A workstation that was quicker may have made it since the look, and then the opening tells.
    if (!fileExists(journalPath_))
        if (const TdbStatus status = EventStore::create(journalPath_); status && !fileExists(journalPath_))
            return toJournalStatus(status);

    // Kept in a local until both database and table have opened, so that store_ is either null or
    // usable.
    auto store = std::make_unique<EventStore>(journalPath_);
    if (!store->database) return kJournalCannotOpen;
    if (!store->events) return toJournalStatus(store->events.status());
    store_ = std::move(store);
    return kJournalOk;
}

// Takes both the level's text and its color from the LEVEL, then goes the way of the other
// overload.
JournalStatus JRNL::DBEVENTADD(const char* prefix, const char* type, const char* status, LEVEL level,
                               std::uint16_t code, const char* origination, const char* destination,
                               EventId* newId) {
    return DBEVENTADD(prefix, type, status, levelText(level).c_str(), code, origination, destination, newId,
                      colorOf(level));
}

JournalStatus JRNL::DBEVENTADD(const char* prefix, const char* type, const char* status, const char* level,
                               std::uint16_t code, const char* origination, const char* destination,
                               EventId* newId, std::uint8_t colorLevel) {
    JRNLEVENT event;
    describe(event, type, status, level, code, origination, destination);
    // Must follow describe(), which fills in Site. An event without an origin is taken to come
    // from this console's site.
    if (event.Origination_Site.empty()) event.Origination_Site = event.Site;
    event.Color_Level = colorLevel;

    JournalStatus result = DBOPEN();
    if (result == kJournalOk)
        result = toJournalStatus(
            addUnderNewId(*store_, event, textOf(prefix).empty() ? event.Site.view() : prefix));
    // Written whatever the result, so a caller has to check the result before using the id. The
    // report below does not depend on the result either.
    if (newId) *newId = event.Event_ID;
    if (colorLevel == kCriticalErrorColor) reportCriticalError(event);
    return result;
}

JournalStatus JRNL::DBEVENTUPDATE(const char* id, const char* type, const char* status, LEVEL level,
                                  std::uint16_t code, const char* origination, const char* destination) {
    return DBEVENTUPDATE(id, type, status, levelText(level).c_str(), code, origination, destination);
}

// Color_Level is not touched: an event added as Critical keeps color 3 even when its level text
// becomes Information.
JournalStatus JRNL::DBEVENTUPDATE(const char* id, const char* type, const char* status, const char* level,
                                  std::uint16_t code, const char* origination, const char* destination) {
    if (!id || textOf(id).size() > kMaxIdArgumentLength) return kJournalBadEventId;
    if (const JournalStatus opened = DBOPEN()) return opened;

    // Held from the search to the update, so that the row written back is the one that was found.
    tdb::FileLock lock(store_->database);
    if (!lock) return toJournalStatus(lock.status());
    if (const TdbStatus found = store_->events.find(kEventById, id)) return toJournalStatus(found);
    describe(store_->events.row(), type, status, level, code, origination, destination);
    const TdbStatus updated = store_->events.update();
    return toJournalStatus(updated != kTdbOk ? updated : lock.release());
}

JournalStatus JRNL::DBPURGE() {
    // Read afresh, because another console may have changed the days since the last reading. 0
    // switches purging off and counts as success, without opening the journal.
    purgeDays_ = static_cast<std::uint16_t>(TCon_GetProfileInt(kSection, kPurgeDaysKey, 0));
    if (purgeDays_ == 0) return kJournalOk;
    if (const JournalStatus opened = DBOPEN()) return opened;
    const WaitCursor busy;
    // With 3 days the limit lies 259200 seconds back.
    return toJournalStatus(store_->removeOlderThan(Clock::now() - UnixTime{purgeDays_} * kSecondsPerDay));
}

void JRNL::DBSETPURGETIME(std::uint16_t days) {
    // Set here as well as in the file, so the timer goes by the new number at its next tick
    // instead of waiting for a reading.
    purgeDays_ = days;
    TCon_WriteProfileInt(kSection, kPurgeDaysKey, days).ignore();
}

void JRNL::DBHANDLETIMER() {
    ticks_ = (ticks_ + 1) % kTicksPerReading;
    if (ticks_ == 0) readPurgeSettings();
    if (purgeDays_ == 0) return;

    // The days are an interval: one purge for each, so that the shared file is not locked on every tick.
    // A purge that fails is tried again at the next tick.
    const UnixTime now = Clock::now();
    const bool isFirst = lastPurge_ == 0;
    // The interval must be exceeded: with 3 days, nothing happens 259200 seconds after the last
    // purge, and a purge runs one second later.
    if (!isFirst && now - lastPurge_ <= UnixTime{purgeDays_} * kSecondsPerDay) return;
    // With no purge on record the interval starts now. saveConfig() writes the time just if the
    // file still has none, so one saved meanwhile by another console is not overwritten.
    if (isFirst) {
        lastPurge_ = now;
        saveConfig();
    }
    if (DBPURGE() == kJournalOk && !isFirst) saveLastPurge(now);
}

/// Other consoles that share the settings read it, and leave the next purge to its time.
void JRNL::saveLastPurge(UnixTime time) {
    // Unlike saveConfig(), this replaces a time that the file already has.
    lastPurge_ = time;
    if (!fileExists(Site::consoleSettingsPath())) return;
    IniFile::update(Site::consoleSettingsPath(), [&](IniFile& settings) {
        return settings.set(kSection, kLastPurgeKey, std::to_string(time));
    }).ignore();
}

int JRNL::DBGETREPTABLEINFO(HWND /*console*/, TCON_REPTABLE* table) const {
    if (!table) return 0;
    table->description.assignCut("The events of replication and transmission at a site");
    table->displayName.assignCut(kActivityLog);
    table->tableName.assignCut(journalTable().head.name);
    // The path decides the result, and it is stored with assign() where the texts above may be
    // cut.
    return table->databasePath.assign(TCon_PathToStore(journalPath_));
}

}  // namespace tamrel
