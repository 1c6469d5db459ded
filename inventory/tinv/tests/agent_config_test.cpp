// The agents are other programs, so these tests know the file by its offsets and the pages by their numbers.

#include "base/faults.h"
#include "base/file_system.h"
#include "base/path.h"
#include "tautil/codec.h"
#include "tconapi/console.h"
#include "testing/test.h"
#include "tinv/tinv.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using Texts = std::vector<std::string>;

// The file is a header followed by one fixed block for each tracked file, so 50 of them make 1199
// + 50 * 570 = 29699 bytes.
constexpr std::size_t kHeaderSize = 1199;
constexpr std::size_t kRuleSize = 570;
constexpr std::size_t kChecksumOffset = 102;

// Drives the configuration sheet through its menu command and then looks at the bytes in the file.
// What a dialog is to do must be set up before the command or click that opens it.
class AgentConfigTest : public SiteTest {
protected:
    // An empty script only shows the page and presses the button, which is how the tests save
    // without a change or cancel.
    void configure(const std::string& tab, UiDriver::Script script, int button = IDOK) {
        ui.expectDialog("LAN Inventory Configuration", [&](WindowDriver sheet) {
            sheet.selectTab(tab);
            if (script) script(sheet);
            look(sheet, std::string("agents ") + tab);
            sheet.click(button);
        });
        TNL_COMMANDPROC(0, TNL_CMD_MENUCOMMAND, kTnlConfigureCommand, 0);
    }

    // Handles a dialog that opens from a button on the sheet, and closes it with OK. The sheet
    // itself stays open for further steps.
    void detail(WindowDriver sheet, int button, const std::string& title, UiDriver::Script script) {
        ui.expectDialog(title, [&](WindowDriver dialog) {
            script(dialog);
            look(dialog, std::string("agents ") + title);
            dialog.click(IDOK);
        });
        sheet.click(button);
    }

    // The file is read anew on each call, so a check sees the latest save.
    Bytes file() const { return must(readFile(path)); }
    std::uint16_t word(std::size_t offset) const { return ByteReader(file()).seek(offset).u16(); }
    std::uint32_t dword(std::size_t offset) const { return ByteReader(file()).seek(offset).u32(); }
    std::string text(std::size_t offset) const {
        return std::string(ByteReader(file()).seek(offset).terminatedText());
    }

    // The checksum covers the header alone, with its own two bytes taken as zero, so they are
    // cleared before it is computed. The tracked files behind the header do not count. The image
    // is a copy, so a case can be reused by the caller.
    void storeWithChecksum(ByteWriter image) const {
        image.writeAt(kChecksumOffset, std::uint16_t{0});
        image.writeAt(kChecksumOffset, TaUtil_MemoryGetCRC16(image.view().first(kHeaderSize)));
        must(writeFile(path, image.view()));
    }

    static std::string firstCustomLabel() {
        // Room for five labels of 31 bytes each. The first one starts the buffer, so the result
        // ends at its terminator.
        char labels[155];
        INVGETCUSTOMLABELS(labels);
        return labels;
    }

    UiDriver ui;
    const std::string path = joinPath(TCon_GetDataDir(), "TAINV.CFG");
};

TEST_F(AgentConfigTest, OkOnAnyPageWritesTheDefaults) {
    // Cancel must not create the file, not even where none exists yet.
    configure("General", {}, IDCANCEL);
    EXPECT_FALSE(fileExists(path));
    for (const char* tab : {"General", "Tests", "Software", "Tracked Files", "Prompts", "Property Tags"}) {
        SCOPED_TRACE(tab);
        configure(tab, {});
        EXPECT_EQ(file().size(), kHeaderSize);
        EXPECT_EQ(ByteReader(file()).seek(96).text(4), "HLIA");
        EXPECT_EQ(dword(104), 0x02B08000U);
        EXPECT_EQ(text(125), TCon_GetDataDir() + "\\tadmin.inv");
        EXPECT_EQ(text(555), "COM EXE");
        // The last of eleven labels of 31 bytes: it starts at 1166 and ends at 1197, where the
        // last word of the header lies.
        EXPECT_EQ(text(856 + 10 * 31), "Miscellaneous 4");
        // Pairs of an offset and the word expected there.
        const std::pair<std::size_t, int> words[] = {{100, 0x200}, {113, 3},   {123, 1}, {381, 1},
                                                     {388, 90},    {620, 1},   {692, 1}, {694, 1},
                                                     {697, 1},     {699, 300}, {1197, 1}};
        for (const auto& [offset, value] : words) EXPECT_EQ(word(offset), value) << offset;
        // The next page must again start without a file, to show that each page alone writes the
        // whole header.
        ASSERT_OK(deleteFile(path));
    }
}

TEST_F(AgentConfigTest, AnInvalidFileReadsAsTheDefaults) {
    // A label that differs from the default tells a file that was read from one that was refused.
    configure("Prompts", [](WindowDriver sheet) { sheet.type(15007, "Room"); });
    const ByteWriter good = ByteWriter().bytes(file());
    // Each image gets a correct checksum, so only the change itself can cause a refusal. A lower
    // version and exactly 50 blocks are accepted, a higher version, a wrong signature and one byte
    // beyond 50 blocks are not. The last image fills 701 + 498 = 1199 bytes without a terminator
    // in the labels, and the label must be cut to 30 characters.
    const std::pair<ByteWriter, std::string> cases[] = {
        {ByteWriter(good).writeAt(100, std::uint16_t{0x0100}), "Room"},
        {ByteWriter(good).writeAt(100, std::uint16_t{0x0201}), "Custom Field #1"},
        {ByteWriter(good).writeAt(96, 'X'), "Custom Field #1"},
        {ByteWriter(good).zeros(50 * kRuleSize), "Room"},
        {ByteWriter(good).zeros(50 * kRuleSize + 1), "Custom Field #1"},
        {ByteWriter().bytes(good.view().first(701)).text(std::string(498, 'x')), std::string(30, 'x')},
    };
    for (const auto& [image, label] : cases) {
        storeWithChecksum(image);
        EXPECT_EQ(firstCustomLabel(), label);
    }
    // Written without a new checksum, so the changed byte no longer fits the old one.
    ASSERT_OK(writeFile(path, ByteWriter(good).writeAt(113, 'X').view()));
    EXPECT_EQ(firstCustomLabel(), "Custom Field #1");
    // One byte short of a header.
    ASSERT_OK(writeFile(path, good.view().first(kHeaderSize - 1)));
    EXPECT_EQ(firstCustomLabel(), "Custom Field #1");
}

TEST_F(AgentConfigTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    configure("General", {});
    const Bytes before = file();
    configure("Software", [](WindowDriver sheet) {
        sheet.type(5001, "7");
        // Set while the sheet is open, so that the fault strikes the save that OK begins.
        injectFault(Fault::kDiskFull, 1);
    });
    EXPECT_TRUE(clearFault());
    EXPECT_TRUE(contains(ui.takeMessage().text, "Unable to open configuration file"));
    // The old file must survive byte for byte, not merely exist.
    EXPECT_EQ(file(), before);
}

TEST_F(AgentConfigTest, OkSavesEveryPageThatWasChanged) {
    configure("Tracked Files", [&](WindowDriver sheet) {
        detail(sheet, 7000, "Tracked File Detail", [](WindowDriver dialog) {
            dialog.type(9000, "Network");
            dialog.type(9001, "NET.CFG");
        });
        // Leaves the first page changed but unsaved, so that one OK has two pages to write.
        sheet.selectTab("Prompts");
        sheet.type(5001, "30");
    });
    EXPECT_EQ(file().size(), kHeaderSize + kRuleSize);
    EXPECT_EQ(text(kHeaderSize), "Network");
    EXPECT_EQ(word(388), 30);

    // A page that cannot be saved as it is keeps the sheet open, in front.
    ui.expectDialog("LAN Inventory Configuration", [&](WindowDriver sheet) {
        sheet.selectTab("Prompts");
        // Equal to the first label but for case, which counts as the same label. OK is then
        // pressed from another page, so the refusal must come from one that is not in front.
        sheet.type(15008, "CUSTOM FIELD #1");
        sheet.selectTab("Software");
        sheet.click(IDOK);
        EXPECT_TRUE(IsWindow(sheet.handle()));
        EXPECT_FALSE(sheet.isEnabled(IDOK));
        look(sheet, "agents refused");
        sheet.click(IDCANCEL);
    });
    TNL_COMMANDPROC(0, TNL_CMD_MENUCOMMAND, kTnlConfigureCommand, 0);
    // Nothing of the refused sheet has been written.
    EXPECT_EQ(text(701), "Custom Field #1");
}

TEST_F(AgentConfigTest, OkSavesTheChangedPagesAndKeepsWhatTheDetailsSaved) {
    configure("General", [&](WindowDriver sheet) {
        // Changed before the detail dialog is opened, so its own save must not lose this, nor the
        // later OK undo what the detail saved.
        sheet.check(5013, false);
        detail(sheet, 14030, "General Configuration Detail", [](WindowDriver dialog) {
            dialog.check(5032);
            // The choice just made decides which fields can be used, and the next one changes that
            // again.
            EXPECT_FALSE(dialog.isEnabled(5030) || dialog.isEnabled(5028));
            dialog.type(5029, "7000");
            dialog.click(5026);
            EXPECT_TRUE(dialog.isEnabled(5028) && !dialog.isEnabled(5029));
        });
        sheet.selectTab("Tests");
        sheet.check(14001, false);
        sheet.check(14020);
        detail(sheet, 14030, "Tests Configuration Detail", [](WindowDriver dialog) {
            dialog.check(14029);
            dialog.check(14027, false);
        });
        detail(sheet, 14031, "Windows Tests Configuration", [](WindowDriver dialog) {
            dialog.check(20007, false);
            dialog.check(20004, false);
            // Clearing one box takes the other, which depends on it, out of use.
            EXPECT_FALSE(dialog.isEnabled(20007));
        });
        // Closing the detail gives the focus back to the button that opened it.
        EXPECT_TRUE(sheet.hasFocus(14031));
    });
    EXPECT_EQ(word(381), 0) << "the General page was changed too";
    EXPECT_EQ(word(676), 1);
    EXPECT_EQ(file()[696], 1);
    EXPECT_EQ(word(699), 65530);
    EXPECT_EQ(dword(104), 0x00A08002U);
    EXPECT_EQ(dword(680), 0x04U);
    EXPECT_EQ(dword(688), 0x10U);
    EXPECT_EQ(word(672), 1);
}

TEST_F(AgentConfigTest, TheGeneralAndSoftwarePagesStoreTheirControls) {
    ASSERT_OK(writeFile("C:\\ANNEX.INV", ""));
    configure("General", [&](WindowDriver sheet) {
        sheet.check(5006, false);
        sheet.check(5016, false);
        // The answer has to wait before F4 in the field asks for a file.
        ui.chooseFile("C:\\ANNEX.INV");
        SetFocus(sheet.item(5010));
        sheet.press(VK_F4);
    });
    configure("Software", [](WindowDriver sheet) {
        EXPECT_EQ(sheet.text(5003), "(N/A)");
        sheet.type(5003, "3/7/96");
        sheet.type(5001, "14");
        sheet.type(5014, "exe .dll");
    });
    // The box was cleared, yet the word stored here is 1.
    EXPECT_EQ(word(119), 1);
    EXPECT_EQ(text(125), "c:\\annex.inv");
    EXPECT_EQ(INV_GETPLATFORMS(), 13);
    // The platforms go into the profile as well as into the file, and the two must agree.
    EXPECT_EQ(TCon_GetProfileInt("LAN Inventory", "Categories", 0), 13);
    // The date is three single bytes, month, day and year: 3, 7 and 96, which is 0x60. The mask
    // drops the fourth byte, at 111, where the next field begins.
    EXPECT_EQ(dword(108) & 0xFFFFFF, 0x600703U);
    EXPECT_EQ(word(111), 14);
    // Extensions are stored in capitals and without their dots.
    EXPECT_EQ(text(555), "EXE DLL");
}

TEST_F(AgentConfigTest, OnlyTheFieldsOfTheChosenPlatformsAreOffered) {
    for (const bool withWindows : {false, true}) {
        configure("General", [=](WindowDriver sheet) { sheet.check(5018, withWindows); });
        // The count is compared with a bool, so the field must appear exactly once or not at all.
        EXPECT_EQ(std::ranges::count(DtInv_EnumFields("Operating System"), "Windows Version"), withWindows);
        const std::unique_ptr<RowSource> source = DtInv_RowSource("C:\\ANY.INV");
        // The row source keeps the field but marks it hidden, and it must be the only one hidden.
        EXPECT_EQ(std::ranges::count(source->fields(), true, &ScaleField::isHidden), !withWindows);
    }
}

TEST_F(AgentConfigTest, TrackedFilesStaySortedAndStopAtFifty) {
    constexpr int kAdd = 7000, kModify = 7001, kDelete = 7002, kList = 7003;
    configure("General", {});
    ByteWriter image = ByteWriter().bytes(file());
    // Writes File 98 down to File 49, the reverse of the order in which the list must show them.
    // Each name is padded to the end of its block.
    for (std::size_t count = 1; count <= 50; ++count)
        image.text("File " + std::to_string(99 - count)).padTo(kHeaderSize + count * kRuleSize);
    storeWithChecksum(image);

    configure("Tracked Files", [&](WindowDriver sheet) {
        // With 50 entries there is no room for another until one has been deleted.
        EXPECT_FALSE(sheet.isEnabled(kAdd));
        // The last row, File 98. After it is deleted the selection moves to the new last one, File
        // 97.
        sheet.select(kList, 49);
        ui.answer(IDYES);
        sheet.click(kDelete);
        EXPECT_EQ(ui.takeMessage().text, "Delete this file from the list of tracked files?");
        EXPECT_EQ(sheet.list(kList).selectedText(), "File 97");
        detail(sheet, kAdd, "Tracked File Detail", [](WindowDriver dialog) {
            dialog.type(9000, "Zeta");
            dialog.type(9001, "NET.CFG");
            dialog.click(9005);
            // The choice above calls for a directory, and OK waits until one is given.
            EXPECT_FALSE(dialog.isEnabled(IDOK));
            dialog.type(9006, "c:\\net");
            dialog.check(9007);
            dialog.check(9008);
        });
        detail(sheet, kModify, "Tracked File Detail",
               [](WindowDriver dialog) { dialog.type(9000, "caf\xE9"); });
        EXPECT_EQ(sheet.list(kList).selection(), 0);
        EXPECT_EQ((Texts{sheet.text(7004), sheet.text(7005), sheet.text(12009)}),
                  (Texts{"net.cfg", "c:\\net and Subdirectories", "Capture single version"}));
    });
    // A save from another page must carry the tracked files over unchanged.
    configure("Software", {});
    EXPECT_EQ(file().size(), 29699U);
    // The name is stored in the DOS character set, where the accented letter is 0x82 and not 0xE9.
    EXPECT_EQ(text(kHeaderSize), "caf\x82");
    EXPECT_EQ(file()[kHeaderSize + 307], 3);
    EXPECT_EQ(word(kHeaderSize + 566), 1);
    EXPECT_EQ(text(kHeaderSize + kRuleSize), "File 49");
}

TEST_F(AgentConfigTest, LabelsMustDifferAndCanBeReset) {
    configure("Prompts", [](WindowDriver sheet) {
        sheet.check(15001);
        // Repeats the default first label in capitals.
        sheet.type(15008, "CUSTOM FIELD #1");
        EXPECT_FALSE(sheet.isEnabled(IDOK));
        // OK follows the page in front: it can be pressed on Tests and is barred again on the way
        // back.
        sheet.selectTab("Tests");
        EXPECT_TRUE(sheet.isEnabled(IDOK));
        sheet.selectTab("Prompts");
        EXPECT_FALSE(sheet.isEnabled(IDOK));
        sheet.type(15008, "");
        // A prompt without a label cannot be asked for.
        EXPECT_FALSE(sheet.isEnabled(15002));
    });
    configure("Property Tags", [&](WindowDriver sheet) {
        sheet.check(9031);
        // The reset must undo this, while the label typed after it must stay.
        sheet.type(9011, "cpu");
        ui.answer(IDYES);
        sheet.click(12008);
        EXPECT_TRUE(contains(ui.takeMessage().text, "reset the Property Tags labels"));
        sheet.type(9010, "Case");
    });
    // The two bits were set on different pages in separate saves, and the second save must keep
    // the first bit.
    EXPECT_EQ(dword(390), 1U << 11 | 1U << 10);
    EXPECT_EQ(text(701 + 31), "");
    // Eleven labels of 31 bytes. The second is back at its default after the reset.
    char labels[341];
    INVGETPROPERTYTAGLABELS(labels);
    EXPECT_EQ((Texts{labels, labels + 31}), (Texts{"Case", "Keyboard"}));
}

}  // namespace
}  // namespace tamrel
