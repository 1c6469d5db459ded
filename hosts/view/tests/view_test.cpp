#include "base/file.h"
#include "frame.h"
#include "tefscal_testing/book_table.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "viewer/plugin.h"
#include "window_testing/driver.h"

namespace tamrel::view {
namespace {

using ViewTest = SiteTest;

TEST_F(ViewTest, CopyPrintsTheTextAsUtf8) {
    ASSERT_OK(writeFile("C:\\Letter.txt", "caf\xE9\r\n\r\nlast"));
    const ProgramRun run =
        runProgram("tamrel", {"view", "--copy", must(toHostPath("C:\\Letter.txt")).native});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "caf\xC3\xA9\r\n\r\nlast\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(ViewTest, CopyPrintsATableWhateverItsFileIsCalled) {
    ASSERT_OK(writeFile("C:\\WINDOWS\\VELVWR7.INI",
                        "[Viewer-FileMap]\nTDB=VELTDB7.PRS\n[Viewer-Parsers]\nVELTDB7.PRS=Tables\n[Defaults]"
                        "\nDefaultViewer=VELDOC7.PRS\n"));
    createBooks("C:\\BOOKS.LOG", 2);
    const ProgramRun run = runProgram("tamrel", {"view", "--copy", "C:\\BOOKS.LOG"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "Title 1\t1\t\r\nTitle 2\t2\t\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(ViewTest, CopyPrintsATableAlsoWithoutViewerSettings) {
    createBooks("C:\\BOOKS.LIC", 2);
    const ProgramRun run = runProgram("tamrel", {"view", "--copy", "C:\\BOOKS.LIC"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.output, "Title 1\t1\t\r\nTitle 2\t2\t\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(ViewTest, SaysWhyAFileCannotBeShown) {
    ASSERT_OK(writeFile("C:\\EMPTY.TXT", ""));
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"view", "--copy", "C:\\NOPE.TXT"}, "The file C:\\NOPE.TXT could not be found."},
        {{"view", "--copy", "C:\\EMPTY.TXT"}, "Unable to open the file C:\\EMPTY.TXT."},
        {{"view", "C:\\EMPTY.TXT"}, "There is no display"},
    };
    for (const auto& [arguments, error] : cases) {
        const ProgramRun run = runProgram("tamrel", arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.output, "");
        EXPECT_TRUE(contains(run.errors, error));
    }
}

TEST_F(ViewTest, TheMenusActOnTheActiveDocument) {
    ASSERT_OK(writeFile("C:\\ONE.TXT", "one"));
    ASSERT_OK(writeFile("C:\\TWO.TXT", "two"));
    UiDriver ui;
    Frame frame;
    const WindowDriver window(frame.handle());
    frame.open("C:\\ONE.TXT");
    ui.chooseFile("C:\\TWO.TXT");
    window.chooseMenu(Frame::kOpen);

    for (const char* text : {"two\r\n", "one\r\n"}) {
        window.chooseMenu(kViewerSelectAll);
        window.chooseMenu(kViewerCopy);
        EXPECT_EQ(GetClipboardText(), text);
        EXPECT_EQ(GetWindowText(frame.statusWindow()), "5 character(s) copied to the clipboard.");
        window.chooseMenu(Frame::kClose);
    }
    EXPECT_EQ(frame.activeViewer(), 0);
    window.chooseMenu(Frame::kExit);
    EXPECT_EQ(frame.handle(), 0);
}

}  // namespace
}  // namespace tamrel::view
