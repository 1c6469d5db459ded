/*
 * Loads files into a viewer window and checks the returned status, the parser chosen, the text
 * shown in place of the view and the message boxes. The fake parser reads from the file itself
 * which parsers accept it and which display shows it, so each case is steered by its contents.
 * Later tests follow a load through its request data, its messages and the deletion of temporary
 * files. That deletion happens when the next file replaces the view or the window is destroyed.
 */
#include "base/file_system.h"
#include "base/ini_file.h"
#include "viewer_test.h"

namespace tamrel::viewer {
namespace {

using LoadingTest = ViewerTest;
constexpr char kCannotDisplay[] = "The file cannot be displayed.";

TEST_F(LoadingTest, NeedsAParent) {
    HWND orphan = 0;
    // A missing parent is reported in a message box as well as by the status, since there is no
    // window to show it.
    EXPECT_EQ(VWRCREATE(0, &orphan, 0, 0, 0, 10, 10), 0xC221);
    EXPECT_EQ(ui.takeMessage().text, "Invalid parent window found.");
}

TEST_F(LoadingTest, WithoutAnIniFileTheDocumentParserReadsEverything) {
    EXPECT_EQ(viewNew("C:\\NOTE.TXT", "text"), 0);
    EXPECT_EQ(parser(), "Veldoc7.prs");
    EXPECT_EQ(errorTextOf(window), "");

    // The window says why, as a table's does.
    EXPECT_EQ(viewNew("C:\\EMPTY.TXT", ""), 0xC20A);
    EXPECT_EQ(errorTextOf(window),
              std::string(kCannotDisplay) +
                  " Unable to load EMPTY.TXT. Nothing to display or invalid file format.");
    // A failed load leaves no parser behind.
    EXPECT_EQ(parser(), "");

    EXPECT_EQ(view("C:\\MISSING.TXT"), 0x420D);
    EXPECT_EQ(errorTextOf(window),
              std::string(kCannotDisplay) +
                  " The file C:\\MISSING.TXT could not be found.  The file name or path is "
                  "invalid.");

    // The ini file now exists but has no [Viewer-FileMap] section. That must count as having no
    // map and not as a corrupt one, so no message may appear.
    ASSERT_OK(writeSetting(kIniPath, "Viewers", "DocLastSearch", "what a search leaves"));
    EXPECT_EQ(view("C:\\NOTE.TXT"), 0);
    EXPECT_TRUE(ui.takeMessages().empty());
}

TEST_F(LoadingTest, TheErrorOfOneFileDoesNotCoverTheNext) {
    SendMessage(window, VWM_VIEWFILE, GlobalAddAtom("C:\\MISSING.TXT"));
    // A load that succeeds must clear what the failed one before it left to show.
    EXPECT_EQ(viewNew("C:\\NOTE.TXT", "text"), 0);
    EXPECT_EQ(errorTextOf(window), "");
}

TEST_F(LoadingTest, ChoosesTheParserByTypeAndAcceptance) {
    ASSERT_OK(writeFile(kIniPath, kTwoParsers));
    // The first word of the contents holds the letters of the parsers that accept the file, the
    // second names the display. With "ab" the first parser wins, with "b" the second, and with "-"
    // the fallback is taken. A given type outranks the extension, so f.zip with type TST goes to
    // B.PRS. A forced parser is used even if the file names only the other one. Blank contents
    // give the parser no word to read, and "a" alone leaves the display's name empty, hence the
    // message "Unable to load DLL ."
    const struct {
        const char *path, *contents, *type, *forced;
        LRESULT status;
        const char *parser, *message;
    } cases[] = {
        {"C:\\f.tst", "ab fake7.dsp", "", "", 0, "A.PRS", ""},
        {"C:\\f.tst", "b fake7.dsp", "", "", 0, "B.PRS", ""},
        {"C:\\f.tst", "- fake7.dsp", "", "", 0, "a.prs", ""},
        {"C:\\f.zip", "b fake7.dsp", "TST", "", 0, "B.PRS", ""},
        {"C:\\f.tst", "a fake7.dsp", "", "b.prs", 0, "b.prs", ""},
        {"C:\\f.tst", " ", "", "", 0xC20F, "", ""},
        {"C:\\f.zip", "a fake7.dsp", "", "", 0xC209, "", "Unable to load DLL MISSING.PRS."},
        {"C:\\f.tst", "a", "", "", 0xC209, "", "Unable to load DLL ."},
        {"C:\\f.tst", "a fake6.dsp", "", "", 0x403C, "",
         "The versions of A.PRS and fake6.dsp do not appear to be compatible."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.contents);
        // This atom stays the test's own, while those of the path and the type pass to the engine.
        const Atom forced(each.forced);
        EXPECT_EQ(
            viewNew(each.path, each.contents, {.type = GlobalAddAtom(each.type), .parser = forced.get()}),
            each.status);
        EXPECT_EQ(parser(), each.parser);
        // A parser that cannot read the file says why; a plug-in that fails has said so in its box.
        const std::string why = each.status == 0xC20F ? " Error reading file C:\\f.tst." : "";
        // An empty string is expected for status 0, the bare sentence for a failed plug-in and the
        // longer one for 0xC20F.
        EXPECT_EQ(errorTextOf(window), each.status ? kCannotDisplay + why : "");
        const std::vector<ShownMessage> shown = ui.takeMessages();
        EXPECT_EQ(shown.empty() ? "" : shown.front().text, each.message);
        // The engine must have deleted both atoms, on failure as well as on success.
        EXPECT_EQ(GlobalFindAtom(each.path), 0);
        EXPECT_EQ(GlobalFindAtom(each.type), 0);
    }
}

TEST_F(LoadingTest, ABrokenIniFileIsReportedAndTheDefaultParserUsed) {
    // The three cases fail one step later each time: an empty section, an entry without a parser,
    // and a parser that has no entry of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"[Viewer-FileMap]\n",
         "The [Viewer-FileMap] section of your C:\\WINDOWS\\VELVWR7.INI file appears to be corrupt."},
        {"[Viewer-FileMap]\ndoc=\n", "has an invalid \"DOC=..\" entry under section [Viewer-FileMap]."},
        {"[Viewer-FileMap]\ndoc=a.prs\n",
         "has an invalid \"A.PRS=..\" entry under section [Viewer-Parsers]."},
    };
    for (const auto& [ini, message] : cases) {
        ASSERT_OK(writeFile(kIniPath, ini));
        // The message is only a warning, for the file still loads with status 0.
        EXPECT_EQ(viewNew("C:\\NOTE.TXT", "text"), 0);
        EXPECT_TRUE(contains(ui.takeMessage().text, message));
    }
}

TEST_F(LoadingTest, TakesTheRequestAndTheExactPath) {
    viewFake();
    // A long directory shows that the path is kept whole and in its own case, while the name is
    // put in capitals.
    const std::string directory = "C:\\" + std::string(170, 'd');
    ASSERT_OK(createDirectory(directory));
    const HWND status = CreateWindow({.style = WS_CHILD, .parent = host});
    std::uint16_t data[] = {4, 99};
    ASSERT_EQ(
        viewNew(directory + "\\Mixed.tst", "a fake7.dsp",
                {.flags = kViewNoCaret | kViewTable, .firstValue = 5, .statusWindow = status, .data = data}),
        0);
    // The caller's array changes after the load. Reading 99 further down proves that the engine
    // made its own copy.
    data[1] = 0;

    const VWRFILEINFO& info = *VWRFILEINFOGETNEW(window, kFileInfoSize);
    EXPECT_EQ(info.path, directory + "\\Mixed.tst");
    EXPECT_STREQ(info.name, "MIXED.TST");
    EXPECT_EQ(info.streamBlock->firstValue, 5);
    EXPECT_EQ(static_cast<const std::uint16_t*>(info.streamBlock->data)[1], 99);
    EXPECT_EQ(SendMessage(window, VWM_GETVIEWFLAGS), kViewNoCaret | kViewTable);
    EXPECT_TRUE(GetWindowText(status).ends_with("D\\MIXED.TST..."));

    // With the short size only the leading part is filled. The size stays 449, and the pointer
    // behind that part stays null.
    VWRFILEINFO shortCopy{.size = kShortFileInfoSize};
    EXPECT_EQ(VWRFILEINFOGET(window, &shortCopy), kOk);
    EXPECT_EQ(shortCopy.size, 449);
    EXPECT_EQ(shortCopy.font.face(), "Courier");
    EXPECT_EQ(shortCopy.streamBlock, nullptr);

    // Without a path the message just unloads the view.
    EXPECT_EQ(SendMessage(window, VWM_VIEWFILE), 0);
    // The first pair belongs to the file that viewFake loaded, the second to the one loaded here.
    EXPECT_EQ(told, (std::vector<UINT>{VWM_VIEWFILE, VWM_UNLOAD, VWM_VIEWFILE, VWM_UNLOAD}));
    EXPECT_FALSE(hasDisplay(window));
}

TEST_F(LoadingTest, OnlyErrorsReplaceTheView) {
    viewFake();
    // This status tells of a search without a result, so the view must stay.
    SendMessage(window, VWM_ERROR, kNoOccurrences);
    ui.settle();
    EXPECT_EQ(errorTextOf(window), "");
    // An error that comes from the parser's window does replace the view.
    SendMessage(parserWindowOf(window), VWM_ERROR, kCannotReadFile);
    ui.settle();
    EXPECT_EQ(errorTextOf(window), std::string(kCannotDisplay) + " Error reading file C:\\FILE.TST.");
}

TEST_F(LoadingTest, ATemporaryFileGoesWithItsDirectoriesBelowTheTemporaryOne) {
    ASSERT_OK(createDirectories("C:\\TEMP\\A\\B"));
    viewNew("C:\\TEMP\\A\\B\\FILE.TXT", "text", {.flags = kViewTemporaryTree});
    // Loading the next file is what deletes the temporary one and then B and A, both empty by now.
    // TEMP itself stays.
    viewNew("C:\\REAL.TXT", "text");
    EXPECT_FALSE(directoryExists("C:\\TEMP\\A"));
    EXPECT_TRUE(directoryExists("C:\\TEMP"));

    ASSERT_OK(createDirectories("C:\\OTHER"));
    // The path is spelled as if below TEMP but leads to C:\OTHER. The file goes, and its directory
    // stays although it is empty.
    viewNew("C:\\TEMP\\..\\OTHER\\FILE.TXT", "text", {.flags = kViewTemporaryTree});
    DestroyWindow(window);
    EXPECT_FALSE(fileExists("C:\\OTHER\\FILE.TXT"));
    EXPECT_TRUE(directoryExists("C:\\OTHER"));
}

TEST_F(LoadingTest, ADirectoryThatStaysDoesNotMakeTheNextFileTemporary) {
    ASSERT_OK(createDirectories("C:\\TEMP\\A\\B"));
    // The stray file keeps B from being removed, so the clean-up ends early.
    ASSERT_OK(writeFile("C:\\TEMP\\A\\B\\STRAY", "x"));
    viewNew("C:\\TEMP\\A\\B\\FILE.TXT", "text", {.flags = kViewTemporaryTree | kViewTemporaryFile});
    viewNew("C:\\REAL.TXT", "text");
    // Changing another view flag must not bring the temporary flags back, or destroying the window
    // would delete REAL.TXT.
    command(kViewerColumnSelect);
    DestroyWindow(window);
    EXPECT_FALSE(fileExists("C:\\TEMP\\A\\B\\FILE.TXT"));
    EXPECT_TRUE(fileExists("C:\\REAL.TXT"));
}

}  // namespace
}  // namespace tamrel::viewer
