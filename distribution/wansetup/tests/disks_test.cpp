/*
 * Drives the dialogs that load product disks into S:\DISKS, and checks which files arrive there.
 * The fixture lays out a product of two disks, C:\ONE and C:\TWO. Dialogs and answers are queued
 * in the order in which they are to appear, and chooseMenu() then sets them off, so each
 * expectation has to stand before the action that meets it.
 */
#include "wansetup_fixture.h"

namespace tamrel::wansetup {
namespace {

class DisksTest : public WanSetupTest {
protected:
    DisksTest() {
        putProduct("C:\\ONE", "KIT", "The Kit 2");
        // Only the two lines under the first heading count. The other sections would ask for a
        // third disk, or for the first one again, if a heading were matched loosely. SETUP.EXE is
        // listed by its full name but lies on the disk as setup.ex_, and is copied under that
        // name.
        put("C:\\ONE", "DISKS.INF",
            "[install.inf]\r\nSETUP.EXE,1\r\nLAST.DLL,2\r\n\r\n[other]\r\nNO.TXT,3\r\n[install.inf "
            "more]\r\nSETUP.EXE,1\r\n");
        put("C:\\ONE", "setup.ex_");
        put("C:\\ONE\\SUB", "SKIPPED.TXT");
        put("C:\\TWO", "LAST.DLL");
    }

    // Upper case and sorting make the result independent of how the names were written and in
    // which order they are listed, so expected lists have to be sorted capitals too. A directory
    // that cannot be listed gives an empty list, just as an empty one does.
    static Texts names(std::string_view directory) {
        Texts found;
        for (const FileInfo& entry : listDirectory(directory).valueOr({}))
            found.push_back(toUpper(entry.name));
        std::ranges::sort(found);
        return found;
    }

    void expectPath(std::string title, int field, std::string path) {
        // Title and path are captured by value, since the dialog appears only after this method
        // has returned.
        ui.expectDialog(title, [=](WindowDriver dialog) {
            dialog.type(field, path);
            look(dialog, title);
            dialog.click(IDOK);
        });
    }

    void expectCopying() {
        ui.expectDialog("Copying Files", [&](WindowDriver) { ui.advance(std::chrono::seconds(1)); });
    }

    /// Loads C:\ONE over an earlier copy; `plan` says what follows the question.
    void reload(int answer, const std::function<void()>& plan, const Texts& listed) {
        // What follows the click is queued from inside the product dialog, just before the click.
        // Capturing by reference works because chooseMenu() runs the whole dialog before reload()
        // returns.
        ui.expectDialog(kProductTitle, [&](WindowDriver dialog) {
            expectPath("Load Product Disks", kAnotherProductPath, "C:\\ONE");
            ui.answer(answer);
            plan();
            dialog.click(kLoadDisksButton);
            EXPECT_EQ(ui.takeMessage().caption, "Product Already Exists");
            EXPECT_EQ(dialog.items(kProductList), listed);
            dialog.click(IDCANCEL);
        });
        chooseMenu();
        // Nothing but the product's own directory may be left, however the load ended.
        EXPECT_EQ(names("S:\\DISKS"), Texts{"KIT"});
    }

    const Texts loaded{"DISKS.INF", "INSTALL.INF", "LAST.DLL", "SETUP.EX_"};
};

TEST_F(DisksTest, TheFirstProductIsLoadedDiskAfterDisk) {
    expectPath("Create Disks Directory", kFirstProductPath, "C:\\ONE");
    expectCopying();
    // A path that does not exist only brings the same question again, still for disk 2.
    expectPath("Insert Next Disk", kNextDiskPath, "C:\\NOWHERE");
    ui.expectDialog("Insert Next Disk", [&](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(kDiskLabel), "Disk 2");
        ui.chooseFile("C:\\TWO");
        dialog.press(VK_F4);
        EXPECT_EQ(dialog.text(kNextDiskPath), "c:\\two");
        dialog.click(IDOK);
    });
    expectCopying();
    ui.expectDialog(kProductTitle, [](WindowDriver dialog) {
        EXPECT_EQ(dialog.items(kProductList), Texts{"The Kit 2"});
        look(dialog, "wan-product");
        dialog.click(IDCANCEL);
    });
    // The copy has to keep this time, and not take that of the copying.
    must(setModifiedTime("C:\\TWO\\LAST.DLL", 800000000));
    chooseMenu();
    EXPECT_EQ(names("S:\\DISKS\\KIT"), loaded);
    EXPECT_EQ(must(fileInfo("S:\\DISKS\\KIT\\LAST.DLL")).modified, 800000000);
}

// The old copy has to outlast a "No", a cancelled second disk and a cancelled copying, one after
// the other, before a whole load replaces it.
TEST_F(DisksTest, OnlyAWholeLoadReplacesTheOldCopy) {
    putProduct("S:\\DISKS\\kit", "kit", "The Kit 1");
    put("S:\\DISKS\\kit", "OLD.TXT");
    const auto secondDisk = [&](const char* path) {
        expectCopying();
        expectPath("Insert Next Disk", kNextDiskPath, path);
    };

    reload(IDNO, [] {}, {"The Kit 1"});
    const auto cancelAtSecondDisk = [&] {
        expectCopying();
        expectClick("Insert Next Disk", IDCANCEL);
    };
    reload(IDYES, cancelAtSecondDisk, {"The Kit 1"});
    const auto cancelAnEmptyDisk = [&] {
        must(createDirectory("C:\\EMPTY"));
        secondDisk("C:\\EMPTY");
        ui.expectDialog("Copying Files", [&](WindowDriver dialog) {
            look(dialog, "wan-copying");
            // The first Cancel is answered with "No" and leaves the dialog up for the second,
            // which is confirmed.
            for (const int answer : {IDNO, IDYES}) {
                ui.answer(answer);
                dialog.click(IDCANCEL);
            }
        });
    };
    reload(IDYES, cancelAnEmptyDisk, {"The Kit 1"});
    // These are the two questions about cancelling; reload() has already taken the one about the
    // existing product.
    EXPECT_EQ(ui.takeMessages().size(), 2u);
    EXPECT_EQ(names("S:\\DISKS\\KIT"), (Texts{"INSTALL.INF", "OLD.TXT"}));

    const auto finish = [&] {
        secondDisk("C:\\TWO");
        expectCopying();
    };
    reload(IDYES, finish, {"The Kit 2"});
    EXPECT_EQ(names("S:\\DISKS\\KIT"), loaded);
}

TEST_F(DisksTest, BadDisksAreRefusedAndHarmNothing) {
    put("S:\\data", "PRECIOUS.TXT");
    putProduct("C:\\EVIL", "..\\DATA", "Evil");
    for (const char* path : {"A:\\", "C:\\TWO", "C:\\EVIL"})
        expectPath("Create Disks Directory", kFirstProductPath, path);
    ui.answer(IDRETRY);
    ui.answer(IDCANCEL);
    expectClick("Create Disks Directory", IDCANCEL);
    chooseMenu();
    for (const char* place : {"disk drive", "disk drive", "directory", "directory"})
        EXPECT_TRUE(
            contains(ui.takeMessage().text, std::string("product information in the specified ") + place));
    EXPECT_EQ(names("S:\\data"), Texts{"PRECIOUS.TXT"});

    putProduct("C:\\TWO", "KIT", "No list");
    for (const char* error : {"Error opening disks.inf file.", "Error reading disks.inf file."}) {
        expectPath("Create Disks Directory", kFirstProductPath, "C:\\TWO");
        chooseMenu();
        EXPECT_EQ(ui.takeMessage().text, error);
        EXPECT_EQ(names("S:\\DISKS"), Texts{});
        // The first pass finds no list at all; this one is there for the second, which has to fail
        // in reading it.
        put("C:\\TWO", "disks.inf", "[INSTALL.INF]\r\nA.TXT,1\r\n");
    }
}

}  // namespace
}  // namespace tamrel::wansetup
