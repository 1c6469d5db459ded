#include "base/character_sets.h"
#include "base/file.h"
#include "compound/storage.h"
#include "frame.h"
#include "tefscal_testing/book_table.h"
#include "testing/child_process.h"
#include "testing/fixtures.h"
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
    // The empty line survives, and the last line, which has no line end in the file, gets one.
    EXPECT_EQ(run.output, "caf\xC3\xA9\r\n\r\nlast\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(ViewTest, CopyGivesEachRunInTheCharacterSetOfItsFont) {
    using veldoc::WinWordFile;
    // The braces build a string of three bytes. A plain C string would lose the closing zero. The
    // number is a position in fonts below.
    const auto inFont = [](char number) { return std::string{'\x5D', number, '\0'}; };
    // The same byte must change its meaning with the font: E9 is a Greek iota in the second run
    // and an e with acute in the third.
    WinWordFile word6{.type = veldoc::DOCTYPE_WINWORD6,
                      .paragraphs = {{{{"\xCA\xEE\xEC\xEF\xE0\xED\xE8\xFF ", inFont(1)},
                                       {"\xC5\xF4\xE1\xE9\xF1\xE5\xDF\xE1 ", inFont(2)},
                                       {"caf\xE9\r", inFont(0)}}}},
                      .fonts = {"Times New Roman", "Arial Cyr", "Arial Greek"},
                      .fontCharSets = {kAnsiCharSet, kCyrillicCharSet, kGreekCharSet}};
    // No font is named here, so the macintosh flag alone has to select Mac Roman, where 8E is an e
    // with acute and D2 and D3 are curly quotes.
    WinWordFile mac{.type = veldoc::DOCTYPE_WINWORD6,
                    .paragraphs = {{{{"Caf\x8E \xD2quoted\xD3\r"}}}},
                    .macintosh = true};
    const std::pair<WinWordFile, std::string> cases[] = {
        {word6,
         "\xD0\x9A\xD0\xBE\xD0\xBC\xD0\xBF\xD0\xB0\xD0\xBD\xD0\xB8\xD1\x8F "  // Компания
         "\xCE\x95\xCF\x84\xCE\xB1\xCE\xB9\xCF\x81\xCE\xB5\xCE\xAF\xCE\xB1 "  // Εταιρεία
         "caf\xC3\xA9\r\n"},
        {mac, "Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D\r\n"},
    };
    for (const auto& [file, expected] : cases) {
        ASSERT_OK(writeFile("C:\\LETTER.DOC", compound::build({{"WordDocument", file.build()}})));
        const ProgramRun run = runProgram("tamrel", {"view", "--copy", "C:\\LETTER.DOC"});
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.output, expected);
        EXPECT_EQ(run.errors, "");
    }
}

/// It prints the text as it goes, but what it prints is what a user who pastes the copy gets.
TEST_F(ViewTest, CopyPrintsWhatTheClipboardGetsOfEachKindOfDocument) {
    using namespace veldoc;
    for (const DocumentType type : {DOCTYPE_TEXT, DOCTYPE_WORDDOS, DOCTYPE_WRITE, DOCTYPE_AMIPRO,
                                    DOCTYPE_WORDPERFECT, DOCTYPE_WINWORD1, DOCTYPE_WINWORD2}) {
        ASSERT_OK(writeFile("C:\\SAMPLE.DOC", sampleDocument(type)));
        std::string pasted;
        {
            // This scope ends the frame before the child process opens the same file; pasted is
            // declared outside to outlive it.
            UiDriver ui;
            Frame frame;
            const WindowDriver window(frame.handle());
            frame.open("C:\\SAMPLE.DOC");
            window.chooseMenu(kViewerSelectAll);
            window.chooseMenu(kViewerCopy);
            pasted = GetClipboardUnicodeText();
            window.chooseMenu(Frame::kExit);
        }
        const ProgramRun run = runProgram("tamrel", {"view", "--copy", "C:\\SAMPLE.DOC"});
        EXPECT_EQ(run.exitStatus, 0);
        // Two empty texts would be equal too, so the copy must also hold something.
        EXPECT_TRUE(run.output == pasted && !pasted.empty()) << type << ": " << run.output << " | " << pasted;
    }
}

TEST_F(ViewTest, CopyPrintsATableWhateverItsFileIsCalled) {
    // By its extension BOOKS.LOG would fall to the default parser, as the map lists TDB alone. The
    // request must therefore go by the file's content.
    ASSERT_OK(writeFile("C:\\WINDOWS\\VELVWR7.INI",
                        "[Viewer-FileMap]\nTDB=VELTDB7.PRS\n[Viewer-Parsers]\nVELTDB7.PRS=Tables\n[Defaults]"
                        "\nDefaultViewer=VELDOC7.PRS\n"));
    createBooks("C:\\BOOKS.LOG", 2);
    const ProgramRun run = runProgram("tamrel", {"view", "--copy", "C:\\BOOKS.LOG"});
    EXPECT_EQ(run.exitStatus, 0);
    // Each field is followed by a tab, the last one included, and each record by CR LF.
    EXPECT_EQ(run.output, "Title 1\t1\t\r\nTitle 2\t2\t\r\n");
    EXPECT_EQ(run.errors, "");
}

TEST_F(ViewTest, CopyPrintsATableAlsoWithoutViewerSettings) {
    createBooks("C:\\BOOKS.LIC", 2);
    // A user's last search alone, which a Find leaves in the workstation's settings, lists no parser either.
    for (const bool searched : {false, true}) {
        // The pass without settings has to come first, because the file written here stays.
        if (searched) {
            ASSERT_OK(writeFile("C:\\WINDOWS\\VELVWR7.INI", "[Viewers]\r\nDocLastSearch=title\r\n"));
        }
        const ProgramRun run = runProgram("tamrel", {"view", "--copy", "C:\\BOOKS.LIC"});
        EXPECT_EQ(run.exitStatus, 0);
        EXPECT_EQ(run.output, "Title 1\t1\t\r\nTitle 2\t2\t\r\n") << searched;
        EXPECT_EQ(run.errors, "");
    }
}

TEST_F(ViewTest, SaysWhyAFileCannotBeShown) {
    ASSERT_OK(writeFile("C:\\EMPTY.TXT", ""));
    // The last case names the empty file without --copy. showFile asks for a display before it
    // makes a Frame, so that message wins over the one about opening.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"view", "--copy", "C:\\NOPE.TXT"}, "The file C:\\NOPE.TXT could not be found."},
        {{"view", "--copy", "C:\\EMPTY.TXT"}, "Unable to open the file C:\\EMPTY.TXT."},
        {{"view", "C:\\EMPTY.TXT"}, "There is no display"},
    };
    for (const auto& [arguments, error] : cases) {
        const ProgramRun run = runProgram("tamrel", arguments);
        EXPECT_EQ(run.exitStatus, 1);
        // Messages go to the error stream, so redirected output stays empty on failure.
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
    // The answer to the file dialog is set up before the command that asks for it.
    ui.chooseFile("C:\\TWO.TXT");
    window.chooseMenu(Frame::kOpen);

    // TWO.TXT was opened last and is active, so its text comes first. Closing it at the end of the
    // pass makes ONE.TXT the active document for the next.
    for (const char* text : {"two\r\n", "one\r\n"}) {
        window.chooseMenu(kViewerSelectAll);
        window.chooseMenu(kViewerCopy);
        EXPECT_EQ(GetClipboardText(), text);
        // Three letters and the added CR LF make five.
        EXPECT_EQ(GetWindowText(frame.statusWindow()), "5 character(s) copied to the clipboard.");
        window.chooseMenu(Frame::kClose);
    }
    EXPECT_EQ(frame.activeViewer(), 0);
    window.chooseMenu(Frame::kExit);
    // The message loop in showFile ends on this same zero handle.
    EXPECT_EQ(frame.handle(), 0);
}

}  // namespace
}  // namespace tamrel::view
