/*
 * Tests the journal and its windows on a journal file in the test site's data directory, under a
 * clock that the tests move. Events go in through a JRNL object and are read back through a second
 * database and table, so the checks see what was stored and not what the journal remembers. The
 * window tests build on the same fixture, with four events and a main window; they set the answer
 * to a message box before the click that opens it.
 */
#include "tefjrnl/journal.h"

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/path.h"
#include "base/site.h"
#include "console_frame/console_frame.h"
#include "tconapi/table_document.h"
#include "tefdb/table.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::ElementsAre;

// The order of the members matters: the clock comes first, and the journal's constructor creates
// the file that database and events then open.
class JournalTest : public SiteTest {
protected:
    std::string add(const char* type, const char* prefix = nullptr, LEVEL level = LEVEL::Critical) {
        JRNL::EventId id;
        EXPECT_EQ(journal->DBEVENTADD(prefix, type, "Sent", level, 7, nullptr, "LON", &id), kJournalOk);
        return id.str();
    }

    // The types in the order of the ids, which for events under one prefix is the order of adding,
    // as their numbers rise.
    std::vector<std::string> types() {
        std::vector<std::string> found;
        EXPECT_EQ(events.forEach(kEventById, [&](JRNLEVENT& event) { found.push_back(event.Type.str()); }),
                  kTdbOk);
        return found;
    }

    const TestClock clock;
    // Optional, so that a test can destroy the journal or build it anew while the file stays open
    // here.
    std::optional<JRNL> journal{std::in_place};
    tdb::Database database{joinPath(Site::dataDirectory(), kJournalFileName)};
    tdb::Table<JRNLEVENT> events{database, journalTable()};
};

TEST_F(JournalTest, AddsAndUpdatesEvents) {
    // Draws numbers until 41 is taken. The next is 42, whose 2a shows that the id is hexadecimal.
    while (database.uniqueId() < 41) {
    }
    EXPECT_EQ(add("Send"), "ABC:0000002a");
    EXPECT_THAT(add("Other", "AVERYLONGPREFIX"), ::testing::MatchesRegex("AVERYLONGP:[0-9a-f]{8}"));
    ASSERT_EQ(events.find(kEventById, "ABC:0000002a"), kTdbOk);
    // Refers to the table's row, so the second find() below also renews what is seen through it.
    const JRNLEVENT& event = events.row();
    EXPECT_EQ(event.Level, "Critical");
    EXPECT_EQ(event.Origination_Site, "ABC");

    clock.advanceMinutes(5);
    const auto update = [&](const char* id) {
        return journal->DBEVENTUPDATE(id, nullptr, "Done", LEVEL::Information, 0, nullptr, nullptr);
    };
    // 21 characters, one more than an id argument may have.
    EXPECT_EQ(update("123456789012345678901"), kJournalBadEventId);
    // Number 41 was drawn above but never given to an event, so the id has the right form and is
    // not found.
    EXPECT_EQ(update("ABC:00000029"), kJournalCannotAccess);
    EXPECT_EQ(update("ABC:0000002a"), kJournalOk);
    ASSERT_EQ(events.find(kEventById, "ABC:0000002a"), kTdbOk);
    EXPECT_EQ(event.Type, "Send");
    EXPECT_EQ(event.Status, "Done");
    EXPECT_EQ(event.Level, "Information");
    // Still the color of Critical, as the update changes the level's text alone.
    EXPECT_EQ(event.Color_Level, 3);
    EXPECT_EQ(event.Time.time, Timestamp::now());

    // An event without any text, under an empty prefix, is still added, and the critical color
    // does not change the result.
    EXPECT_EQ(
        journal->DBEVENTADD("", nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, kCriticalErrorColor),
        kJournalOk);
}

TEST_F(JournalTest, ADeletedCopyIsNotTakenForItsNeighbour) {
    const std::string id = add("copied");
    add("neighbour");
    // Raw mode lets the test set the replication stamp itself; it is switched off again so that
    // the removal is an ordinary one.
    database.setRawMode(true);
    ASSERT_EQ(events.find(kEventById, id), kTdbOk);
    events.row().Replication.status = kTdbStampCopied;
    ASSERT_EQ(events.update(), kTdbOk);
    database.setRawMode(false);
    ASSERT_EQ(events.remove(), kTdbOk);

    // Had the search settled on the next event instead, that one would now have the type "hit".
    EXPECT_NE(journal->DBEVENTUPDATE(id.c_str(), "hit", "", "", 0, "", ""), kJournalOk);
    EXPECT_THAT(types(), ElementsAre("neighbour"));
}

TEST_F(JournalTest, PurgesToTheSecondByTheSettingInTheFile) {
    add("older");
    add("older");
    clock.advanceSeconds(1);
    add("three days");
    // The limit for three days is now exactly the time of the third event, which therefore stays;
    // the first two are one second older.
    clock.advanceSeconds(259200);
    // The days are still 0, so neither the purge nor the timer removes anything.
    EXPECT_EQ(journal->DBPURGE(), kJournalOk);
    journal->DBHANDLETIMER();
    EXPECT_EQ(types().size(), 3u);

    journal->DBSETPURGETIME(3);
    // No purge is on record, so this tick purges at once and saves the time.
    journal->DBHANDLETIMER();
    EXPECT_THAT(types(), ElementsAre("three days"));
    EXPECT_EQ(TCon_GetProfileInt("Journal", "LastPurge", 0), Clock::now());

    // Written past the journal, which still remembers 3 days. Four days later its interval is
    // over, but DBPURGE() reads the 30 and keeps the event, now seven days old. By the remembered
    // 3 it would have gone.
    ASSERT_OK(TCon_WriteProfileInt("Journal", "PurgeDays", 30));
    clock.advanceSeconds(4 * kSecondsPerDay);
    journal->DBHANDLETIMER();
    // The destructor saves the settings and must leave the 30 in place.
    journal.reset();
    EXPECT_EQ(types().size(), 1u);
    EXPECT_EQ(TCon_GetProfileInt("Journal", "PurgeDays", 0), 30);
}

TEST_F(JournalTest, TheTimerPurgesOnceAnInterval) {
    journal->DBSETPURGETIME(3);
    // The first tick starts the interval on an empty journal.
    journal->DBHANDLETIMER();
    const UnixTime started = Clock::now();
    clock.advanceSeconds(kSecondsPerDay);
    add("a day after");
    // Now three days and one second after the start, so the next tick purges. The event is two
    // days and a second old and stays.
    clock.advanceSeconds(2 * kSecondsPerDay + 1);
    journal->DBHANDLETIMER();
    EXPECT_EQ(TCon_GetProfileInt("Journal", "LastPurge", 0), started + 3 * kSecondsPerDay + 1);

    // Old enough now, but the next purge is three days after the last.
    clock.advanceSeconds(kSecondsPerDay + 1);
    // Twelve ticks include two readings of the settings, which must not bring the purge forward
    // either.
    for (int tick = 0; tick < 12; ++tick) journal->DBHANDLETIMER();
    EXPECT_THAT(types(), ElementsAre("a day after"));
    // Again three days and a second after the last purge.
    clock.advanceSeconds(2 * kSecondsPerDay);
    journal->DBHANDLETIMER();
    EXPECT_THAT(types(), ElementsAre());
    EXPECT_EQ(TCon_GetProfileInt("Journal", "LastPurge", 0), Clock::now());
}

TEST_F(JournalTest, NeedsTheConsoleSettings) {
    ASSERT_OK(deleteFile(Site::consoleSettingsPath()));
    // Destroys the former journal first, whose destructor saves the settings. The last check shows
    // that neither object made the file again.
    journal.emplace();
    EXPECT_EQ(journal->DBOPEN(), kJournalNoSettings);
    EXPECT_FALSE(fileExists(Site::consoleSettingsPath()));
}

// Starts each test with four events, one for each of four levels, and the main window open on
// them.
class LogWindowTest : public JournalTest {
protected:
    LogWindowTest() {
        add("Send");
        add("Receive", nullptr, LEVEL::Major);
        add("Send", nullptr, LEVEL::Minor);
        add("Replicate", nullptr, LEVEL::Information);
        JRNL::MDIINIT();
        log = WindowDriver(journal->MDICREATE(console.handle()));
        ui.settle();
    }

    static TableWindow tableOf(HWND window) { return Window::of<TableDocument>(window)->table(); }

    UiDriver ui;
    ConsoleFrame console{{}};
    WindowDriver log{0};
};

TEST_F(LogWindowTest, DeletesTheSelectionAndClearsTheRest) {
    WindowDriver(console.handle()).screenshot("activity-log");
    // The selection is a first row and a count, so this covers the rows of "Receive" and the
    // second "Send".
    tableOf(log.handle()).select({1, 2});
    EXPECT_EQ(SendMessage(log.handle(), TNL_WM_GETSTATE, kTnlViewState), 42);
    // The refusal comes first: the second round finds all four events still there.
    for (const int answer : {IDNO, IDYES}) {
        EXPECT_EQ(types().size(), 4u);
        ui.answer(answer);
        log.click(kJournalDelete);
        EXPECT_EQ(ui.takeMessage().text, "Are you sure you want to delete these 2 entries?");
    }
    EXPECT_THAT(types(), ElementsAre("Send", "Replicate"));

    ui.answer(IDYES);
    log.click(kJournalClearAll);
    EXPECT_EQ(ui.takeMessage().text, "Are you sure you want to delete these 2 entries?");
    EXPECT_TRUE(types().empty());
    EXPECT_FALSE(log.isEnabled(kJournalDelete));
    EXPECT_EQ(SendMessage(log.handle(), TNL_WM_GETSTATE, kTnlViewState), 10);
}

TEST_F(LogWindowTest, ClearingAQueryRefreshesTheMainWindow) {
    enum { kOk = 100, kValueCombo = 110, kFieldList = 111, kAddButton = 115 };
    // Prepared before the click on Query, which opens the dialog. The condition picks the two
    // events of type "Send".
    ui.expectDialog("", [](WindowDriver editor) {
        editor.select(kFieldList, "Type");
        editor.type(kValueCombo, "Send");
        editor.click(kAddButton);
        editor.click(kOk);
    });
    log.click(kJournalQuery);
    ui.answer(IDYES);
    ui.window("Activity Log Query - TADMIN.ACT").click(kJournalClearAll);
    ui.takeMessage();
    EXPECT_THAT(types(), ElementsAre("Receive", "Replicate"));
    // Nobody pressed Refresh in the main window; the query window's deletion told it to reload.
    EXPECT_EQ(tableOf(log.handle()).rowCount(), 2u);

    // The console's Delete goes by the window that gets it, not by the one whose button was pressed last.
    tableOf(log.handle()).select({0, 1});
    ui.answer(IDYES);
    SendMessage(log.handle(), TNL_WM_DELETE);
    ui.takeMessage();
    EXPECT_THAT(types(), ElementsAre("Replicate"));
}

TEST_F(LogWindowTest, AQueryRefusesAValueThatItsFieldCannotHold) {
    enum { kOk = 100, kValueCombo = 110, kFieldList = 111, kAddButton = 115 };
    ui.expectDialog("", [this](WindowDriver editor) {
        const std::pair<const char*, const char*> cases[] = {
            {"Code", "abc"}, {"Code", ""}, {"Code", "12x"}, {"Time", "13/45/26"}};
        // For each bad value the editor has to name the field in its message and put the focus
        // back on the value.
        for (const auto& [field, value] : cases) {
            editor.select(kFieldList, field);
            editor.type(kValueCombo, value);
            editor.click(kAddButton);
            EXPECT_TRUE(contains(ui.takeMessage().text, "Value: " + std::string(field) + " holds ")) << value;
            EXPECT_EQ(GetFocus(), editor.item(kValueCombo));
        }
        editor.select(kFieldList, "Code");
        // Blanks around a number are accepted. All four events were added with code 7, so the
        // query finds them all.
        editor.type(kValueCombo, " 7 ");
        editor.click(kAddButton);
        editor.click(kOk);
    });
    log.click(kJournalQuery);
    EXPECT_EQ(tableOf(ui.window("Activity Log Query - TADMIN.ACT").handle()).rowCount(), 4u);
}

TEST_F(LogWindowTest, TheTestNeedsTheReplicationModule) {
    log.click(kJournalTest);
    EXPECT_TRUE(contains(ui.takeMessage().text, "Replication between sites is not installed"));

    useFixtureModules();
    ASSERT_OK(TCon_LoadModule("replication.mod"));
    // The fixture's module creates the files at the first request and fails at the second. The
    // last message is the outcome, after the question that comes before it.
    for (const char* outcome : {"have been created", "Unable to create"}) {
        ui.answer(IDYES);
        log.click(kJournalTest);
        EXPECT_TRUE(contains(ui.takeMessages().back().text, outcome));
    }
}

}  // namespace
}  // namespace tamrel
