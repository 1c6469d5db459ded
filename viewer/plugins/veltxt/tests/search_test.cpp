/*
 * Checks searches made through the Find dialog and through messages that set the text and the
 * direction. Each search starts from the caret and selects what it finds, so tests read the match
 * with copied() and a failure from the message box. The order of searches within a test matters,
 * since each one goes on from where the last one ended.
 */
#include "base/file.h"
#include "base/ini_file.h"
#include "display_test.h"
#include "viewer/ini_file.h"

namespace tamrel::veltxt {
namespace {

class SearchTest : public DisplayTest {
protected:
    static constexpr int kFindEdit = 100;
    static constexpr int kMatchCaseCheck = 101;

    void find(const std::string& text, bool matchCase = false) {
        // The answers must be arranged before the message is sent, because send() returns only
        // after the dialog is closed. The text is captured by copy for that later use.
        ui.expectDialog("Find", [=](WindowDriver dialog) {
            dialog.type(kFindEdit, text);
            dialog.check(kMatchCaseCheck, matchCase);
            dialog.click(IDOK);
        });
        send(VWM_FIND);
    }
};

TEST_F(SearchTest, FindsWordsAcrossALineEndAndDoesNotWrapAround) {
    viewText("one two\r\nthree four\r\n");
    // The case differs, and the space in the wanted text has to match the line end.
    find("TWO three");
    EXPECT_EQ(copied(), "two\r\nthree\r\n");
    EXPECT_EQ(send(VWM_GETCAPS), 0x9C67);
    send(VWM_FINDNEXT);
    EXPECT_EQ(ui.takeMessage().text, "No more occurrences found.");
    // Searching on past the last match does not lose it: going back finds the same one again.
    send(VWM_FINDPREV);
    EXPECT_EQ(copied(), "two\r\nthree\r\n");

    find("absent");
    EXPECT_EQ(ui.takeMessage().text, "No occurrences found.");
    EXPECT_EQ(send(VWM_GETCAPS), 0x1C61);
}

TEST_F(SearchTest, MissesNoOccurrenceInEitherDirection) {
    // The first three texts begin with a false start. In "aaab" the match fails at the third
    // character and the true one begins at index 1, inside the part already compared; "abbb" is
    // the same case read backwards.
    const struct {
        const char *text, *wanted;
        bool matchCase;
        const char* found;
    } cases[] = {
        {"aaab", "aab", false, "aab\r\n"},
        {"abbb", "abb", false, "abb\r\n"},
        {"ababac", "abac", false, "abac\r\n"},
        {"x \xE9t\xE9", "\xC9T\xC9", false, "\xE9t\xE9\r\n"},
        {"word Word WORD", "Word", true, "Word\r\n"},
        {"word", "Word", true, ""},
    };
    for (const auto& each : cases) {
        for (const UINT direction : {VWM_FINDNEXT, VWM_FINDPREV}) {
            viewText(each.text);
            // A backward search needs the caret behind the text. These texts have one line, so the
            // End key is enough.
            if (direction == VWM_FINDPREV) user().press(VK_END);
            send(VWM_SETSEARCHTEXT, GlobalAddAtom(each.wanted), each.matchCase);
            send(direction);
            EXPECT_EQ(copied(), each.found) << each.text << ' ' << direction;
        }
    }
}

TEST_F(SearchTest, GoesThroughManyBuffersAndShowsTheMatch) {
    viewText(numberedLines(3000) + std::string(60, '.') + "needle\r\n" + numberedLines(3000) + "Needle");
    find("needle");
    // The match stands at column 60, beyond the window's right edge; the next one is at column 0,
    // so the text has to scroll back.
    EXPECT_GT(GetScrollPos(window, SB_HORZ), 0);
    EXPECT_NEAR(GetScrollPos(window, SB_VERT), 50, 1);
    send(VWM_FINDNEXT);
    EXPECT_EQ(copied(), "Needle\r\n");
    EXPECT_EQ(GetScrollPos(window, SB_HORZ), 0);
    send(VWM_FINDPREV);
    EXPECT_EQ(copied(), "needle\r\n");
    send(VWM_FINDPREV);
    EXPECT_EQ(ui.takeMessage().text, "No more occurrences found.");
    send(WM_VSCROLL, SB_LINEDOWN);
    send(WM_HSCROLL, SB_TOP);
    // One line below the match the second run of numbers begins. The thumb near 50 shows that this
    // is not the first line of the file.
    EXPECT_EQ(topLine(), "line 0");
    EXPECT_NEAR(GetScrollPos(window, SB_VERT), 50, 1);
}

TEST_F(SearchTest, AHugeWordEndsNoSearch) {
    // The word of 100000 characters stands between the caret and the match, so the search has to
    // get through it.
    viewText("start " + std::string(100000, 'x') + " needle");
    find("needle");
    EXPECT_EQ(copied(), "needle\r\n");
    find("start x");
    EXPECT_EQ(ui.takeMessage().text, "No occurrences found.");
}

TEST_F(SearchTest, TheLastTextIsOfferedForTheNextDocument) {
    // The site's file is everybody's; a user's search stays on the workstation.
    const std::string siteIni = joinPath(Site::programDirectory(), viewer::kIniFileName);
    // The site's file has the section ready, and the search text must still not be written to it.
    ASSERT_OK(writeFile(siteIni, "[Viewers]\r\nSSLastSearch=\r\n"));
    viewText("one two");
    find("two");
    EXPECT_EQ(readSetting(siteIni, viewer::kDisplaySection, "DocLastSearch"), "");
    EXPECT_EQ(readSetting(viewer::workstationIniFilePath(), viewer::kDisplaySection, "DocLastSearch"), "two");
    viewText("other");
    EXPECT_EQ(send(VWM_GETCAPS), 0x1C61);
    ui.expectDialog("Find", [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kFindEdit), "two");
        look(dialog, "viewer_find");
        // The host takes the document away behind the dialog.
        SendMessage(window, VWM_VIEWFILE);
        // OK now meets a window without a document; the search must end quietly, without a
        // message.
        dialog.click(IDOK);
    });
    send(VWM_FIND);
    EXPECT_TRUE(ui.takeMessages().empty());
}

}  // namespace
}  // namespace tamrel::veltxt
