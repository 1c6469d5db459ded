/*
 * Drives the application editor dialog with scripted input and checks what it lets the user
 * confirm, what it writes to the record and what it reads from a program on disk. Each script
 * passed to edit() runs while SWINVEDITAPPLICATIONREC is still showing the dialog. The fixture's
 * record outlives the dialogs, so a later one in the same test starts from what an earlier OK
 * stored. The last test uses no dialog: it gives examineProgramFile small hand-built files.
 */
#include "application_editor.h"
#include "fixture.h"
#include "program_file.h"
#include "tautil_testing/sample_programs.h"

namespace tamrel::swinv {
namespace {

using enum AppMatchKind;

class EditorTest : public SwinvTest {
protected:
    // Gives the editor's own result: true after an accepted OK, false after a cancel. The script
    // must be queued before the call, because the dialog opens and closes within it.
    bool edit(UiDriver::Script script) {
        ui.expectDialog("Application Information", std::move(script));
        return SWINVEDITAPPLICATIONREC(0, &record);
    }

    SWINV_APPREC record = application("Writer", "w.exe", true, 999);
};

TEST_F(EditorTest, OkNeedsACompleteRuleThatSuitsThePlatform) {
    EXPECT_FALSE(edit([](WindowDriver editor) {
        // application() chooses no platform, and these two kinds of rule depend on one, so both
        // start disabled.
        EXPECT_FALSE(editor.isEnabled(radioOf(kTypeAndCreator)) || editor.isEnabled(radioOf(kVersion)));
        editor.click(radioOf(kAssociation));
        EXPECT_FALSE(editor.isEnabled(IDOK) || editor.isEnabled(kChecksumEdit));
        editor.type(kAssociationEdit, "w.ini");
        EXPECT_TRUE(editor.isEnabled(IDOK));
        editor.type(kTitleEdit, "   ");
        EXPECT_FALSE(editor.isEnabled(IDOK));
        editor.type(kTitleEdit, "Writer");

        editor.select(kPlatformCombo, "Apple Macintosh");
        editor.click(radioOf(kTypeAndCreator));
        editor.type(kTypeEdit, "APPL");
        // A creator needs four characters: "WRT" keeps OK off, "WRTR" turns it on.
        editor.type(kCreatorEdit, "WRT");
        EXPECT_FALSE(editor.isEnabled(IDOK));
        editor.type(kCreatorEdit, "WRTR");
        EXPECT_TRUE(editor.isEnabled(IDOK));
        // Only the platform changes here; both codes were complete a moment ago, yet OK must go
        // off again.
        editor.select(kPlatformCombo, "MS-DOS");
        EXPECT_FALSE(editor.isEnabled(IDOK) || editor.isEnabled(kTypeEdit));
        editor.click(IDCANCEL);
    }));
    // The rule was complete on the way, but Cancel must leave the caller's record as it was.
    EXPECT_EQ(record.matchKind, kNone);
}

TEST_F(EditorTest, ARuleThatMatchesNothingIsRefusedNamingItsField) {
    // Years count from 1980, so 13 is 1993 and this is 1/2/93.
    record.firstDate = record.lastDate = {1, 2, 13};
    struct Case {
        AppMatchKind kind;
        int field;
        const char* typed;
        const char* message;
        // The field that gets the focus after the refusal. It is the one typed into, unless a row
        // names another.
        int refused = field;
    };
    // Each row breaks one value against those already set: 1 is below the smallest size 999,
    // 1/1/93 is before the first date 1/2/93, and 11:00PM is after the last time 5:30PM. That time
    // row types the first time but expects the focus on the last one.
    const Case cases[] = {
        {kSizeRange, kLargestSizeEdit, "1", "Size Range: the second size is smaller than the first."},
        {kDateRange, kFirstDateEdit, "1/1/1979", "Date Range: a date before 1980 cannot be kept."},
        {kDateRange, kFirstDateEdit, "13/45/26", "Date Range: Illegal date format. Use mm/dd/yy"},
        {kDateRange, kLastDateEdit, "1/1/93", "Date Range: the second date is before the first."},
        {kTimeRange, kLastTimeEdit, "25:00", "Time Range: Illegal time format. Use hh:mmAM/PM"},
        {kTimeRange, kFirstTimeEdit, "11:00PM", "Time Range: the second time is before the first.",
         kLastTimeEdit},
    };
    for (const Case& wrong : cases) {
        EXPECT_FALSE(edit([&](WindowDriver editor) {
            // Sets the limits that the size and time rows are compared with; those for dates come
            // from the record. The kind under test is clicked last, so it is the one that OK
            // examines.
            editor.click(radioOf(kSizeRange));
            editor.type(kSmallestSizeEdit, "999");
            editor.click(radioOf(kTimeRange));
            editor.type(kLastTimeEdit, "5:30PM");
            editor.click(radioOf(wrong.kind));
            editor.type(wrong.field, wrong.typed);
            editor.click(IDOK);
            EXPECT_EQ(ui.takeMessage().text, wrong.message);
            EXPECT_EQ(GetFocus(), editor.item(wrong.refused)) << wrong.message;
            // A refused OK leaves the editor open, so the script has to close it.
            editor.click(IDCANCEL);
        }));
    }
    EXPECT_EQ(record.matchKind, kNone);

    // Fields of another kind keep what they cannot read.
    EXPECT_TRUE(edit([](WindowDriver editor) {
        editor.click(radioOf(kDateRange));
        // This date was refused above. Here the time rule is the chosen one, so OK passes and the
        // stored first date stays 1/2/93.
        editor.type(kFirstDateEdit, "1/1/1979");
        editor.click(radioOf(kTimeRange));
        editor.type(kLastTimeEdit, "17:30");
        editor.click(IDOK);
    }));
    EXPECT_EQ(record.firstDate, (CalendarDate{1, 2, 13}));
    EXPECT_EQ(record.lastTime, (TimeOfDay{17, 30, 0}));
    EXPECT_TRUE(edit([](WindowDriver editor) {
        editor.click(radioOf(kDateRange));
        editor.type(kFirstDateEdit, "1/1/93");
        editor.type(kLastDateEdit, "3/7/96");
        editor.click(IDOK);
    }));
    EXPECT_EQ(record.firstDate, (CalendarDate{1, 1, 13}));
    EXPECT_EQ(record.lastDate, (CalendarDate{3, 7, 16}));
    EXPECT_EQ(record.publisherId, 999U);  // no cache, so no choice
}

TEST_F(EditorTest, AnUnknownPublisherIsNobodyAndTheSearchWraps) {
    for (const char* name : {"#1 Software", "Maple", "Mica"}) add(own, publisher(name));
    // Must follow the adds: the editor offers the publishers loaded here.
    ASSERT_TRUE(SWINVLOADPUBLISHERS(true));
    edit([&](WindowDriver editor) {
        EXPECT_EQ(editor.list(kPublisherCombo).selectedText(), "(Unknown)");
        // The letter m goes from "(Unknown)" to "Maple", then to "Mica", then past the end and
        // back to "Maple". "#1 Software" is never a match.
        for (const char* expected : {"Maple", "Mica", "Maple"}) {
            ui.expectDialog("", [](WindowDriver box) { box.press(VK_RETURN); });
            SetFocus(editor.item(kPublisherCombo));
            editor.typeText("m");
            EXPECT_EQ(editor.list(kPublisherCombo).selectedText(), expected);
        }
        editor.click(IDOK);
    });
    EXPECT_EQ(swinvPublisherName(record.publisherId), "Maple");
}

TEST_F(EditorTest, TheBrowserFillsTheRuleFromAProgram) {
    const std::uint32_t maker = add(own, publisher("Alderney"));
    ASSERT_TRUE(SWINVLOADPUBLISHERS(true));
    // The second text differs from the publisher's name in case only, and the publisher is still
    // expected to be found.
    const Bytes program = SampleProgram::windows16({"Alderney Sheets", "ALDERNEY", 0x40002});
    ASSERT_OK(writeFile("C:\\SHEETS.EXE", program));
    EXPECT_TRUE(edit([&](WindowDriver editor) {
        // Queued first, because F4 in the file name field opens the chooser at once.
        ui.chooseFile("C:\\SHEETS.EXE");
        SetFocus(editor.item(kFileNameEdit));
        editor.press(VK_F4);
        EXPECT_EQ(ui.lastChooser().title, "Application Browser");
        look(editor, "application-editor");
        editor.click(IDOK);
    }));
    EXPECT_EQ(record.title.str(), "Alderney Sheets");
    EXPECT_EQ(record.fileName.str(), "sheets.exe");
    EXPECT_EQ(record.publisherId, maker);
    EXPECT_EQ(record.matchKind, kVersion);
    EXPECT_EQ(record.version, 0x40002U);
    // The browser filled in the values for the other kinds too, so changing matchKind alone must
    // give a rule that the same file satisfies.
    for (const AppMatchKind kind : {kSizeRange, kDateRange, kTimeRange, kChecksum, kVersion}) {
        record.matchKind = kind;
        EXPECT_TRUE(TaUtil_MatchAppFile("C:\\SHEETS.EXE", record.matchRule())) << static_cast<int>(kind);
    }
}

// Builds a DOS header whose field at 60 points to a second header at 64, which begins with the
// signature. As in the NE format, offset 44 of that header holds the file position of the
// description and offset 54 the target system. The description is a length byte and its text:
// "Clock" puts 5 at 140 and the letters at 141 to 145.
Bytes program(std::string_view signature, std::uint8_t target, std::string_view description = {}) {
    ByteWriter file;
    file.text("MZ").padTo(18).u16(0x1234).padTo(60).u32(64).text(signature).padTo(64 + 44);
    file.u32(description.empty() ? 0 : 140).padTo(64 + 54).u8(target).padTo(140);
    return file.u8(static_cast<std::uint8_t>(description.size())).text(description).take();
}

TEST_F(EditorTest, HeadersGivePlatformRuleAndTitle) {
    using namespace appdb;
    // GAME.EXE is written empty below, so its title can only come from this file beside it,
    // without the padding or the x behind it.
    ASSERT_OK(writeFile("C:\\GAME.PIF", ByteWriter().u16(0).text("Moon Lander                   x").take()));
    const struct {
        const char* name;
        Bytes contents;
        Platform platform;
        AppMatchKind kind;
        // Null where the title is not checked.
        const char* title = nullptr;
    } cases[] = {
        {"A.COM", {}, kDos, kNone, "(Unknown 'A.COM')"},
        {"A.EXE", toBytes(asBytes("MZ")), kUnknownPlatform, kNone},
        {"A.SYS", Bytes(28, 0xFF), kDos, kNone},
        {"A.EXE", program("??", 2), kDos, kChecksum},
        {"A.EXE", program("NE", 0), kUnknownPlatform, kNone},
        {"A.EXE", program("NE", 1), kOs2, kNone},
        {"A.EXE", program("NE", 2, "Clock"), kWindows, kNone, "(Unknown 'Clock')"},
        {"A.EXE", program("NE", 9), kDos, kNone},
        {"A.EXE", program("PE", 0), kWindowsNt, kNone},
        {"A.EXE", program("LX", 0), kOs2, kNone},
        {"A.EXE", SampleProgram::windows16({"Sheets", "", 0}), kWindows, kSizeRange, "Sheets"},
        {"GAME.EXE", {}, kDos, kNone, "Moon Lander"},
    };
    for (int number = 0; const auto& expected : cases) {
        SCOPED_TRACE(number++);
        const std::string path = std::string("C:\\") + expected.name;
        // Most rows share the name A.EXE, so each writes its own contents just before they are
        // examined.
        ASSERT_OK(writeFile(path, expected.contents));
        const ProgramFacts facts = examineProgramFile(path, must(fileInfo(path)));
        EXPECT_EQ(facts.platform, expected.platform);
        EXPECT_EQ(facts.matchKind(), expected.kind);
        EXPECT_TRUE(expected.title == nullptr || facts.title == expected.title) << facts.title;
    }
}

}  // namespace
}  // namespace tamrel::swinv
