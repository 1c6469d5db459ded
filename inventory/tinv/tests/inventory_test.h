/*
 * Gives the module's tests a console with the module loaded, a scripted user, sample data and a
 * second way into the database. Tests act on the module by command, menu or button and then look
 * at the file through Inspected, which opens its own session. The fixture's helpers look up the
 * active window at each call, so they follow the focus when a test opens a second window.
 */
#pragma once

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "console_frame/console_frame.h"
#include "invdb/builder.h"
#include "swinv/swinv.h"
#include "tconapi/table_document.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "tinv/tinv.h"
#include "window_testing/driver.h"

namespace tamrel::tinv {

using namespace invdb;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kDefault = "S:\\data\\TADMIN.INV";
constexpr const char* kOther = "C:\\OTHER.INV";

/// A database as another console sees it.
struct Inspected {
    explicit Inspected(const char* path = kDefault) {
        EXPECT_TRUE(database.open(session, path, kSharedOpenFlags, kInventoryFile) && store.loadInfo());
    }
    // Lets a temporary be passed where a Store& is wanted. It lives until the end of the full
    // expression, so the connection closes right after the statement.
    Store& asStore() { return store; }
    std::uint32_t workstationCount() {
        // Loads the info record again, as others may have changed it since the constructor ran. A
        // failed read counts as 0.
        return store.loadInfo() ? store.info.row.workstationCount.value() : 0;
    }
    WorkstationRecords recordsOf(int sample) {
        WorkstationRecords records;
        EXPECT_TRUE(store.read(sampleKey(sample), records));
        return records;
    }

    // The order matters: the store refers to the database, which was opened with the session, and
    // members are destroyed from the last to the first.
    DbSession session;
    Database database;
    Store store{database};
};

/// The module in the console.
class InventoryTest : public SiteTest {
protected:
    LRESULT command(std::uint16_t code, WPARAM wParam = 0, LPARAM lParam = 0) {
        return TCon_SendModuleCommand(TCon_FindModule(kInventoryModuleId), code, wParam, lParam);
    }
    WindowDriver frame() const { return WindowDriver(console.handle()); }
    HWND window() const { return console.activeDocument(); }
    TableWindow table() const { return TableWindow(GetDlgItem(window(), kInvTable)); }
    void press(int button) const { WindowDriver(table().handle()).click(button); }
    void chooseMenu(int item) const { frame().chooseMenu(kTnlDocumentCommandBase + item); }

    static std::uint32_t addApplication(const char* title, const char* fileName, bool isMain = true) {
        SwinvOpen database;
        SWINV_APPREC application;
        application.title.assignCut(title);
        application.fileName.assignCut(fileName);
        application.flags = isMain ? SWINV_APPREC::kMainFile : 0;
        // The keys come from the fields set above, so this has to follow them and precede the
        // lookup.
        appdb::deriveKeys(application);
        return SWINVGETAPPID(database.psp(), &application, nullptr);
    }

    /// The even ones have two applications.
    void addSamples(const char* path, int count) {
        // The applications are registered whatever the count, even when it is 0.
        const SampleApplication applications[] = {
            {addApplication("Writer", "writer.exe"), "C:\\OFFICE"},
            {addApplication("Speller", "spell.dll", false), "C:\\OFFICE"}};
        must(addSampleWorkstations(path, count, "ABC", applications));
    }

    void openWithSamples(int count) {
        addSamples(kDefault, count);
        frame().chooseMenu(console.commandOf("LAN &Inventory"));
    }

    // Members are built in this order, so the clock and the scripted user are in place before the
    // console loads the module.
    const TestClock clock;
    UiDriver ui;
    ConsoleFrame console{{"tinv.tnl"}};
};

}  // namespace tamrel::tinv
