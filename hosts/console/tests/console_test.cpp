/*
 * Drives a real ConsoleFrame through its menus, with a fixture module that keeps books and counts
 * its set-ups, timer ticks and unloads in the profile. Most tests start with openBooks(), which
 * builds the console and opens the module's document, and then check the window, the active table
 * or those counts. Expected dialogs and file choices are queued before the command that needs
 * them, because the command does not return until they are answered. The last test runs the
 * program itself.
 */
#include <gmock/gmock.h>

#include <csignal>

#include "base/file_system.h"
#include "base/module.h"
#include "console_frame/console_frame.h"
#include "tconapi/table_document.h"
#include "tefscal_testing/book_table.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using ::testing::Contains;
using ::testing::Field;
using ::testing::Not;

constexpr const char* kModule = "books.mod";
// The document's own command 12, as it appears in the console's menus.
constexpr int kShowTitle = kTnlDocumentCommandBase + 12;

class ConsoleTest : public SiteTest {
protected:
    ConsoleTest() {
        useFixtureModules();
        createBooks("S:\\data\\TADMIN.BKS", 30);
    }

    WindowDriver frame() const { return WindowDriver(console->handle()); }
    TableWindow activeTable() const { return Window::of<TableDocument>(console->activeDocument())->table(); }
    std::vector<MenuItem> menus() const { return GetMenuItems(GetMenu(console->handle())); }
    // The module's counters live in the profile, so they can still be read after the console has
    // gone.
    static int count(const char* what) { return TCon_GetProfileInt("Books", what, 0); }

    void openBooks() {
        // emplace() destroys a console from an earlier round before it builds the new one.
        console.emplace(std::vector<std::string>{kModule});
        frame().chooseMenu(console->commandOf("&Books"));
    }

    // Members are destroyed in reverse order, so the console goes first, while the driver and the
    // clock are still there.
    const TestClock clock;
    UiDriver ui;
    std::optional<ConsoleFrame> console;
};

TEST_F(ConsoleTest, SetsAModuleUpOnceTimesItAndUnloadsIt) {
    // The second round shows what lasts: set-up stays at 1, while ticks and unloads rise to 2.
    for (int run = 1; run <= 2; ++run) {
        openBooks();
        EXPECT_EQ(frame().title(), "Tamrel Administrator - ABC");
        // Loading by another spelling must give the module that is already there.
        EXPECT_EQ(TCon_FindModule(77), must(TCon_LoadModule("BOOKS.MOD")));
        ui.advance(ConsoleFrame::kTimerInterval);
        frame().chooseMenu(kConsoleExit);
        EXPECT_EQ(TCon_GetMainWindow(), 0);
        EXPECT_EQ(count("SetUps"), 1);
        EXPECT_EQ(count("Ticks"), run);
        EXPECT_EQ(count("Unloads"), run);
    }
}

TEST_F(ConsoleTest, GoesOnWithoutAFileThatIsNoModule) {
    ASSERT_OK(writeFile("C:\\TEMP\\junk.tnl", "junk"));
    addModuleDirectory(must(toHostPath("C:\\TEMP")));
    // One file is no program at all, the other is a library but no console module. Each brings its
    // own message, in the order of the list, and the third still loads.
    console.emplace(std::vector<std::string>{"junk.tnl", "TCONAPI.DLL", kModule});
    EXPECT_TRUE(contains(ui.takeMessage().text, "junk.tnl: Not a program or module"));
    EXPECT_EQ(ui.takeMessage().text, "TCONAPI.DLL is not a module for this console.");
    EXPECT_NE(console->commandOf("&Books"), 0);
}

TEST_F(ConsoleTest, TheMenusFollowTheActiveDocument) {
    openBooks();
    EXPECT_EQ(GetWindowText(console->activeDocument()), "Books - TADMIN.BKS");
    EXPECT_THAT(menus(), Contains(Field(&MenuItem::text, "&Books")));
    frame().screenshot("console");

    SendMessage(console->handle(), WM_MENUSELECT, kShowTitle);
    EXPECT_EQ(console->statusText(), "Show the book's title");
    activeTable().select({1, 3});
    frame().chooseMenu(kConsoleDelete);
    // Three of the 30 rows were selected.
    EXPECT_EQ(activeTable().rowCount(), 27u);
    frame().chooseMenu(kShowTitle);
    EXPECT_EQ(ui.takeMessage().text, "Title 5");

    frame().chooseMenu(kConsoleClose);
    EXPECT_THAT(menus(), Not(Contains(Field(&MenuItem::text, "&Books"))));
    // Without a document the module's entry still has its status text, since that is kept in the
    // action.
    SendMessage(console->handle(), WM_MENUSELECT, console->commandOf("&Books"));
    EXPECT_EQ(console->statusText(), "Open the books");
}

TEST_F(ConsoleTest, CtrlWAndCtrlF4CloseTheActiveDocument) {
    // int{'W'} gives both elements one type, which the braced list needs.
    for (const int key : {int{'W'}, VK_F4}) {
        openBooks();
        ASSERT_NE(console->activeDocument(), 0);
        WindowDriver(console->activeDocument()).press(key, MK_CONTROL);
        EXPECT_EQ(console->activeDocument(), 0) << key;
    }
}

TEST_F(ConsoleTest, AQueryOpensASecondWindow) {
    enum { kOk = 100, kValueCombo = 110, kFieldList = 111, kAddButton = 115 };
    openBooks();
    ui.expectDialog("", [](WindowDriver editor) {
        editor.select(kFieldList, "Copies");
        editor.type(kValueCombo, "7");
        editor.click(kAddButton);
        editor.screenshot("query");
        editor.click(kOk);
    });
    frame().chooseMenu(kConsoleQuery);
    // The new window is the active one and holds the rows with 7 copies; the first window stays
    // open beside it.
    EXPECT_EQ(activeTable().rowCount(), 3u);
    EXPECT_EQ(TCon_GetViews().size(), 2u);
}

TEST_F(ConsoleTest, NewAndOpenGoToTheModuleOfTheType) {
    console.emplace(std::vector<std::string>{kModule});
    // The name has no extension, so .BKS in the title shows that the type's pattern supplied it.
    ui.chooseFile("C:\\FRESH");
    frame().chooseMenu(kConsoleNew);
    EXPECT_EQ(GetWindowText(console->activeDocument()), "Books - FRESH.BKS");

    // The name fits the type but the content does not, so the module gets the file and reports it.
    // The single view left is the one from New.
    ASSERT_OK(writeFile("C:\\TEXT.BKS", "no database"));
    ui.chooseFile("C:\\TEXT.BKS");
    frame().chooseMenu(kConsoleOpen);
    EXPECT_EQ(ui.lastChooser().types.at(0).patterns, "*.bks");
    EXPECT_TRUE(contains(ui.takeMessage().text, "TEXT.BKS"));
    EXPECT_EQ(TCon_GetViews().size(), 1u);
}

TEST_F(ConsoleTest, ASignalToEndUnloadsTheModules) {
    // Must exist before the signal is raised, whose default action would end the test program.
    const QuitOnTermination quitOnTermination;
    openBooks();
    std::raise(SIGTERM);
    // The condition never holds, so the loop can end only through the signal, which the false
    // result shows.
    EXPECT_FALSE(PumpMessagesUntil([] { return false; }));
    console.reset();
    EXPECT_EQ(count("Unloads"), 1);
}

TEST_F(ConsoleTest, TheProgramSaysWhyItCannotStart) {
    const ProgramRun noDisplay = runProgram("tamrel", {"console"});
    EXPECT_EQ(noDisplay.exitStatus, 1);
    EXPECT_TRUE(contains(noDisplay.errors, "no display"));
    // The site is checked before the display, so this message comes even where there is no
    // display.
    EXPECT_TRUE(
        contains(runProgram("tamrel", {"console", "/nowhere"}).errors, "There is no site in /nowhere"));
}

}  // namespace
}  // namespace tamrel
