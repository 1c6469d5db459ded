/*
 * Drives the publisher and application lists through searching, adding, changing, deleting,
 * printing and choosing, then checks the stored records and totals. Dialogs nest: the script of an
 * outer dialog queues the script of an inner one just before the action that opens it. A queued
 * script does nothing until the exported function at the end of a test opens the list. One test
 * leaves the dialogs out and walks an ApplicationSource directly.
 */
#include "application_editor.h"
#include "base/file.h"
#include "fixture.h"
#include "list_dialog.h"
#include "printing.h"
#include "publisher_editor.h"

namespace tamrel::swinv {
namespace {

constexpr int kSearchEdit = 144;

// Covers only the lines in view, with the columns joined as in "Writer|Alderney", so the lists
// compared with it must be short.
Texts lines(WindowDriver dialog, int list) {
    Texts texts;
    for (const VListItem& line : VirtualListControl(dialog.item(list)).linesInView())
        texts.push_back(join(line.texts, "|"));
    return texts;
}

// The first column of the selected line, or empty when no line is selected.
std::string selected(WindowDriver dialog, int list) {
    const std::optional<VListItem> selection = VirtualListControl(dialog.item(list)).selection();
    return selection ? selection->texts.front() : "";
}

class ListsTest : public SwinvTest {
protected:
    /// Types the first character into the list, and the rest into the box that opens.
    std::string search(WindowDriver dialog, int list, const std::string& text) {
        // Queued before the typing, because the first character opens the box. For "mic" the list
        // gets "m" and the box gets "ic", and the edit field must then show all of "mic".
        ui.expectDialog("", [&](WindowDriver box) {
            box.typeText(text.substr(1));
            EXPECT_EQ(box.text(kSearchEdit), text);
            box.screenshot("search");
            box.press(VK_RETURN);
        });
        SetFocus(dialog.item(list));
        dialog.typeText(text.substr(0, 1));
        return selected(dialog, list);
    }

    /// The texts that the Print button prints, without the page's foot.
    Texts print(WindowDriver dialog, int range) {
        // Makes a test printer the default one in WIN.INI, with a file as its port, so that the
        // output can be read back. It must be in place before the Print button is clicked.
        EXPECT_OK(writeFile("C:\\WINDOWS\\WIN.INI",
                            "[Windows]\r\nDevice=Test,PAGELOG,C:\\OUT.TXT\r\n"
                            "[PrinterPorts]\r\nTest=PAGELOG,C:\\OUT.TXT,15,45\r\n"));
        ui.expectDialog("Print", [&](WindowDriver question) {
            question.click(range);
            question.screenshot("print-range");
            question.click(IDOK);
        });
        ui.expectDialog("Print Setup", [](WindowDriver setup) { setup.click(IDOK); });
        // Both queued dialogs open during this click, the range first and then the setup, so the
        // output file can be read right after it.
        dialog.click(kPrintButton);
        Texts texts;
        for (const std::string& line : splitWords(must(readTextFile("C:\\OUT.TXT")), "\r\n")) {
            // Drops the first word, which is a number on the lines wanted. A line without a blank
            // is kept whole, since npos + 1 is 0.
            const std::string text = line.substr(line.find(' ') + 1);
            if (isDigit(line[0]) && !text.empty() && text != "LAN Inventory" && !text.starts_with("Page "))
                texts.push_back(text);
        }
        return texts;
    }
};

TEST_F(ListsTest, PublishersAreAddedChangedAndDeleted) {
    const std::uint32_t zed = add(own, publisher("Zed"));
    EXPECT_EQ(swinvPublisherName(zed), "Zed");
    ui.expectDialog("Software Publishers", [&](WindowDriver dialog) {
        ui.expectDialog("Software Publisher Information", [](WindowDriver editor) {
            editor.type(kNameEdit, "Zulu");
            editor.click(IDOK);
        });
        // Nothing was selected by hand: the only line must already be selected when the list
        // opens.
        dialog.click(kModifyButton);
        EXPECT_EQ(swinvPublisherName(zed), "Zulu");

        ui.expectDialog("Software Publisher Information", [this](WindowDriver editor) {
            EXPECT_FALSE(editor.isEnabled(IDOK));
            editor.type(kNameEdit, "   ");
            EXPECT_FALSE(editor.isEnabled(IDOK));
            // The blanks around the name are dropped and case is ignored, so this clashes with
            // "Zulu". The refused editor stays open for another try.
            editor.type(kNameEdit, " zulu ");
            editor.click(IDOK);
            EXPECT_EQ(ui.takeMessage().text, "Name: there is already a publisher called \"zulu\".");
            editor.type(kNameEdit, " M\xFCller ");
            editor.type(kAddressEdit + 2, "Bonn");
            editor.type(kTelephoneEdit + 1, "555");
            look(editor, "publisher-editor");
            editor.click(IDOK);
        });
        dialog.click(kAddButton);
        EXPECT_EQ(lines(dialog, kPublisherList), (Texts{"M\xFCller", "Zulu"}));
        // Typed as ANSI \xFC, but found under the OEM \x81 in which names are stored.
        EXPECT_TRUE(store.find<SWINV_PUBREC>(appdb::kPublisherByName, "M\x81ller"));
        look(dialog, "publishers");
        EXPECT_EQ(print(dialog, kAllRecordsRadio), (Texts{"M\xFCller", "Bonn", "555", "Zulu"}));
        // An answer of zero keeps Windows from ending the session while the list is open.
        EXPECT_EQ(SendMessage(dialog.handle(), WM_QUERYENDSESSION), 0);

        // After the No "M\xFCller" is still selected, so it is asked about again. Once it is
        // deleted, the selection passes to "Zulu".
        for (const auto& [answer, name] :
             {std::pair{IDNO, "M\xFCller"}, {IDYES, "M\xFCller"}, {IDYES, "Zulu"}}) {
            ui.answer(answer);
            dialog.click(kDeleteButton);
            EXPECT_EQ(ui.takeMessage().text,
                      formatText("Delete this Publisher, \"%s\", from the database?", name));
        }
        EXPECT_EQ(lines(dialog, kPublisherList), Texts{});
        dialog.click(IDOK);
    });
    // Opens the dialog and so runs the whole script above.
    EXPECT_TRUE(SWINVPUBLISHERSEDIT(0));
    EXPECT_EQ(countsOf(own), (Counts{0, 0, 0}));
}

TEST_F(ListsTest, ThePublisherSearchIgnoresCaseAndFindsAccents) {
    for (const char* name : {"Acme", "Maple", "Mica", "M\xE4rz", "moss"}) add(own, publisher(name));
    ui.expectDialog("Software Publishers", [&](WindowDriver dialog) {
        EXPECT_EQ(search(dialog, kPublisherList, "mic"), "Mica");
        EXPECT_EQ(search(dialog, kPublisherList, "MOS"), "moss");
        EXPECT_EQ(search(dialog, kPublisherList, "m\xE4"), "M\xE4rz");
        EXPECT_EQ(ui.beeps(), 0);
        // No name begins with b, so the search beeps once and leaves the selection where it was.
        EXPECT_EQ(search(dialog, kPublisherList, "b"), "M\xE4rz");
        EXPECT_EQ(ui.beeps(), 1);
        dialog.close();
    });
    EXPECT_TRUE(SWINVPUBLISHERSEDIT(0));
}

TEST_F(ListsTest, AWalkKeepsEqualTitlesApartAndSurvivesADeletion) {
    std::vector<std::uint32_t> ids;
    // The equal titles differ by id alone, so a walk guided only by the title could skip or repeat
    // them. "(Z)" is expected last, although a parenthesis comes before the letters in ASCII.
    for (const char* title : {"A", "Same", "Same", "Same", "(Z)"})
        ids.push_back(add(own, application(title, "a.exe")));
    ApplicationSource source(store);
    std::vector<std::uint32_t> down, up;
    for (auto item = source.first(); item; item = source.after(*item)) down.push_back(item->id);
    // Inserting at the front turns the backward walk round, so both walks can be compared with the
    // same ids.
    for (auto item = source.last(); item; item = source.before(*item)) up.insert(up.begin(), item->id);
    EXPECT_EQ(down, ids);
    EXPECT_EQ(up, ids);
    EXPECT_EQ(source.atPercent(100).value().id, ids.back());

    // The item is a copy that outlives its record. after() must find the next place from the item,
    // since its id is no longer in the database.
    const VListItem gone = source.first().value();
    ASSERT_TRUE(store.remove<SWINV_APPREC>(gone.id));
    EXPECT_EQ(source.after(gone).value().id, ids[1]);
}

TEST_F(ListsTest, AnUnknownMainApplicationComesLastAmongTheMainOnes) {
    const std::uint32_t maker = add(own, publisher("Alderney"));
    add(own, application("Writer", "w.exe", true, maker));
    add(own, application("Helper", "h.dll", false, maker));
    ui.expectDialog("Applications", [&](WindowDriver dialog) {
        dialog.check(kMainOnlyCheck);
        // "Helper" is no main application, so the check box hides it: the search finds nothing,
        // beeps and stays on "Writer".
        EXPECT_EQ(search(dialog, kApplicationList, "hel"), "Writer");
        EXPECT_EQ(ui.beeps(), 1);
        ui.expectDialog("Application Information", [](WindowDriver editor) {
            // An application added while only the main ones are shown starts out as a main one.
            EXPECT_TRUE(editor.isChecked(kMainFileCheck));
            editor.type(kTitleEdit, "(Unknown)");
            editor.type(kFileNameEdit, "thing");
            editor.select(kPlatformCombo, "Apple Macintosh");
            editor.click(radioOf(AppMatchKind::kVersion));
            editor.type(kVersionEdit, "7.1.2xb3");
            editor.click(IDOK);
        });
        dialog.click(kAddButton);
        SendMessage(dialog.handle(), kFocusFirstLine);
        EXPECT_EQ(selected(dialog, kApplicationList), "Writer");
        dialog.press(VK_END);
        EXPECT_EQ(selected(dialog, kApplicationList), "(Unknown)");
        EXPECT_EQ(lines(dialog, kApplicationList), (Texts{"Writer|Alderney", "(Unknown)|(Unknown)"}));

        dialog.check(kMainOnlyCheck, false);
        EXPECT_EQ(search(dialog, kApplicationList, "(un"), "(Unknown)");
        look(dialog, "applications");
        dialog.click(IDOK);
    });
    EXPECT_TRUE(SWINVAPPLICATIONSEDIT(0));

    const SWINV_APPREC added = store.find<SWINV_APPREC>(appdb::kApplicationByFileName, "thing").value();
    // The title is in capitals and has \xB0 in place of its parenthesis. That byte is above every
    // letter, which puts the entry after "Writer".
    EXPECT_EQ(added.mainFirstKey.str(), " \xB0UNKNOWN)");
    // "7.1.2xb3" is kept as a Macintosh version with the low word first: 0x0712 at 464 is 7.1.2,
    // and 0x6003 at 462 is 0x60 for beta and then 3.
    EXPECT_EQ(ByteReader(bytesOf(added)).seek(464).u16(), 0x0712);
    EXPECT_EQ(ByteReader(bytesOf(added)).seek(462).u16(), 0x6003);
    // One publisher and three applications, of which "Writer" and the new one are main.
    EXPECT_EQ(countsOf(own), (Counts{1, 3, 2}));
}

TEST_F(ListsTest, AnApplicationIsPrintedChangedAndDeleted) {
    SWINV_APPREC writer = application("Writer", "w.exe", true, add(own, publisher("Alderney")));
    writer.matchKind = AppMatchKind::kDateRange;
    // Years count from 1980, so 14 is printed as 94 and 15 as 95.
    writer.firstDate = {3, 7, 14};
    writer.lastDate = {12, 31, 15};
    writer.platform = appdb::kWindows;
    // The high word is 3 and the low word 10, printed as "3.10".
    writer.version = 0x3000A;
    writer.category = 15;
    add(own, writer);
    add(own, application("Zoo", "z.exe"));
    ui.expectDialog("Applications", [&](WindowDriver dialog) {
        EXPECT_EQ(print(dialog, kSelectedRecordRadio),
                  (Texts{"Title: Writer", "File Name: w.exe", "Publisher: Alderney",
                         "Match: Date Range, 03/07/94 to 12/31/95", "3.10", "Category: Word Processing",
                         "Platform: Microsoft Windows", "(Main Application File)"}));
        ui.expectDialog("Application Information", [](WindowDriver editor) {
            editor.check(kMainFileCheck, false);
            editor.click(IDOK);
        });
        dialog.click(kModifyButton);
        // Clearing the check box lowers only the count of main applications, from 2 to 1.
        EXPECT_EQ(countsOf(own), (Counts{1, 2, 1}));

        // Delete acts on the selected line, so "Zoo" has to be selected first.
        search(dialog, kApplicationList, "z");
        ui.answer(IDYES);
        dialog.click(kDeleteButton);
        EXPECT_EQ(ui.takeMessage().text, "Delete this Application, \"Zoo\", from the database?");
        EXPECT_EQ(selected(dialog, kApplicationList), "Writer");
        dialog.click(IDOK);
    });
    EXPECT_TRUE(SWINVAPPLICATIONSEDIT(0));
    EXPECT_EQ(countsOf(own), (Counts{1, 1, 0}));
}

TEST_F(ListsTest, AChoiceNeedsASelectionAndOk) {
    add(own, application("Helper", "h.dll", false));
    SWINV_APPREC chosen = application("Untouched", "");
    const auto choose = [&](bool mainOnly, int button) {
        ui.expectDialog("Applications", [&](WindowDriver dialog) {
            dialog.screenshot("select-application");
            dialog.click(button);
        });
        return SWINVSELECTAPPLICATION(0, &chosen, mainOnly);
    };
    // "Helper" is no main application, so this list is empty and OK has nothing to give back.
    EXPECT_FALSE(choose(true, IDOK));
    EXPECT_FALSE(choose(false, IDCANCEL));
    // Neither an OK without a selection nor a Cancel may touch the caller's record.
    EXPECT_EQ(chosen.title.str(), "Untouched");
    EXPECT_TRUE(choose(false, IDOK));
    EXPECT_EQ(chosen.fileName.str(), "h.dll");
}

}  // namespace
}  // namespace tamrel::swinv
