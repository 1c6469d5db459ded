// What the display and the parsers' frame do for a source that is a file, with objects in it.

#include "../dialogs.h"
#include "base/file.h"
#include "base/path.h"
#include "table_testing/table_test.h"
#include "viewer/viewer_program.h"

namespace tamrel::velss {
namespace {

// Each test starts with a loaded file of ten rows. A test that wants another row count rewrites
// the file afterwards, and the view keeps its ten rows until something reloads it.
class SheetTest : public TableTest {
protected:
    SheetTest() {
        useFixtureModules();
        setRows(10);
        view("SHEET.PRS");
    }

    // One byte stands for one row: a file of 12 dashes loads as 12 rows.
    static void setRows(std::size_t rows) { must(writeFile(kPath, std::string(rows, '-'))); }

    // The low word of the cell is the column and the high word the row, so this goes to column 0
    // of the row before Enter opens what is there.
    void openRow(int row) {
        send(SSM_SHOWCELL, 0, MAKELONG(0, row));
        user().press(VK_RETURN);
    }

    /// A viewer program that notes what it is asked to show.
    void startViewerProgram() {
        RegisterClass({.name = kViewerFrameClass});
        RegisterClass({.name = kViewerDocumentClass});
        const HWND frame = CreateWindow({.className = kViewerFrameClass});
        SubclassWindow(frame, [this, frame](const MSG& message) -> std::optional<LRESULT> {
            if (message.message != VWM_VIEWFILE) return {};
            opened.push_back(Atom::adopt(fromParam<const VWRREQUEST>(message.lParam)->name).text());
            return CreateWindow({.className = kViewerDocumentClass,
                                 .text = fileNameOf(opened.back()),
                                 .style = WS_CHILD,
                                 .parent = frame});
        });
    }

    // In the order of the requests, so that back() is the latest.
    std::vector<std::string> opened;
};

TEST_F(SheetTest, PicturesAreMeasuredDrawnAndPassedOverBySearches) {
    user().screenshot("table_objects");
    EXPECT_EQ(table().objects[1].size, (Size{40, 30}));
    EXPECT_EQ(user().pixel(at(1, 1)), (Color{255, 0, 0}));
    send(WM_VSCROLL, SB_THUMBPOSITION, 2);
    EXPECT_EQ(user().pixel({at(0, 1).x, at(0, 1).y - 6}), (Color{255, 0, 0}))
        << "its first cell is out of sight";

    // The search sets out from row 0 of column 1. The picture lies in row 1 of that column, and
    // the next hit has to be the text in row 3.
    send(VWM_SETSEARCHTEXT, GlobalAddAtom("x"));
    send(SSM_SHOWCELL, 0, MAKELONG(1, 0));
    send(VWM_FINDNEXT);
    EXPECT_EQ(current(), (CellAddress{3, 1}));
}

TEST_F(SheetTest, OpensAnObjectOnceAndDeletesItsCopyAtTheUnload) {
    startViewerProgram();
    user().doubleClickAt(at(1, 1));
    EXPECT_EQ(ui.beeps(), 1) << "a mere picture";

    openRow(4);
    openRow(4);
    // The second opening must not ask the viewer program again. The assertion is fatal because the
    // next line reads opened[0].
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(asText(must(readFile(opened[0]))), "Note");
    statusTexts.clear();
    send(VWM_OBJECTWINDOW);
    EXPECT_TRUE(statusTexts[kPositionText].ends_with(" in Books.db"));

    // The link's own path leads nowhere at first. Once a file of that name lies in S:\data, where
    // the viewed file is, the same row opens it.
    openRow(7);
    EXPECT_EQ(ui.takeMessage().text, "Unable to open the file Q:\\old\\LINKED.TXT.");
    ASSERT_OK(writeFile("S:\\data\\LINKED.TXT", "linked"));
    openRow(7);
    EXPECT_EQ(fileNameOf(opened.back()), "LINKED.TXT");

    // A request without a name unloads the view. The copy made of an embedded object goes with it,
    // but a linked file is the user's own and stays.
    send(VWM_VIEWFILE);
    EXPECT_FALSE(fileExists(opened[0]));
    EXPECT_TRUE(fileExists("S:\\data\\LINKED.TXT"));
}

TEST_F(SheetTest, FindNamesColumnsByLettersAndReloadsAFileThatHasChanged) {
    setRows(12);
    ui.expectDialog("Find", [](WindowDriver dialog) {
        const std::vector<std::string> columns = dialog.items(kColumnCombo);
        // Columns count from 0: 25 is Z, 26 is AA, 51 is AZ and 52 is BA.
        EXPECT_EQ(columns.at(25) + columns.at(26) + columns.at(51) + columns.at(52), "ZAAAZBA");
        EXPECT_TRUE(dialog.isVisible(kColumnSpin));
        dialog.screenshot("table_find_file");
        dialog.click(IDCANCEL);
    });
    send(VWM_FIND);
    // The dialog was cancelled, so the two new rows come from the reload that Find does before any
    // search.
    EXPECT_EQ(send(SSM_GETROWCOUNT), 12);
}

TEST_F(SheetTest, ShowsAsMuchAsFitsInMemory) {
    // Of the 60 rows 50 are kept, and the user is told that some are missing.
    setRows(60);
    send(SSM_RELOAD);
    EXPECT_EQ(ui.takeMessage().text, "Not enough memory to load entire document.");
    EXPECT_EQ(send(SSM_GETROWCOUNT), 50);
}

}  // namespace
}  // namespace tamrel::velss
