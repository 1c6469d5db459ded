// The tree, and adding and deleting sites.
#include "base/faults.h"
#include "base/file_system.h"
#include "sheet_fixture.h"

namespace tamrel {
namespace {

constexpr const char* kInstallQuestion =
    "You have added one or more new sites.  Do you want to install software to them?";

void pressOk(WindowDriver dialog) {
    dialog.click(IDOK);
}

class Editing : public SiteSheetTest {
protected:
    void confirmNewSite(WindowDriver dialog) {
        ui.expectDialog("Network Type for Site", pressOk);
        dialog.click(IDOK);
    }

    /// Says what the user does in New Site and in the connection's dialog after it.
    void expectNewSite(std::string id, std::string path, UiDriver::Script connection = pressOk) {
        ui.expectDialog("New Site", [=, this](WindowDriver dialog) {
            dialog.type(kSiteIdEdit, id);
            dialog.type(kNameEdit, "Site " + id);
            dialog.type(kDataPathEdit, path);
            look(dialog, "new-site");
            confirmNewSite(dialog);
        });
        ui.expectDialog("Direct Connection to " + toUpper(id), std::move(connection));
    }

    void addSite(WindowDriver sheet, std::string id, std::string path) {
        expectNewSite(id, path);
        sheet.click(kAddButton);
    }

    void copyTo(const std::string& id) {
        SITE_STRUCT record = stored(id);
        TASITE_COPYSITE(0, record, false, kSiteFirstCopy);
    }
};

TEST_F(Editing, NewSitesGetADatabaseAndAreHandedOverOnce) {
    site.addShare("\\\\FAR\\VOL");
    ASSERT_OK(TCon_WriteProfileInt("Console", "CopySiteDB", 1));  // Not for drive C:.
    ASSERT_EQ(list.SITECOUNTER("ABC"), 1u);
    edit([&](WindowDriver sheet) {
        addSite(sheet, "aaa", "C:\\AAA\\data\\");
        addSite(sheet, "BBB", "\\\\FAR\\VOL\\data");
        EXPECT_EQ(tree(sheet).parent("BBB"), "AAA");
        EXPECT_EQ(sheet.text(kConfigurationLabel), "BBB &Configuration");
        ui.expectDialog("Time Zone for Site",
                        [](WindowDriver zones) { zones.doubleClick(kTimeZoneList, 0); });
        sheet.click(kTimeZoneButton);
        ui.answer(IDYES);
        sheet.click(kOkButton);
    });
    EXPECT_EQ(messages(), Texts{kInstallQuestion});
    EXPECT_EQ(setting("Test", "Commands"), "3061 AAA,3061 BBB,3062,");
    EXPECT_EQ(stored("AAA").dataPath(), "C:\\AAA\\data");

    for (const char* id : {"AAA", "BBB"}) {
        const std::string path = stored(id).dataPath();
        for (const char* directory : {"\\BIN.DAT", "\\BIN.IN", "\\BIN.OUT"})
            EXPECT_TRUE(directoryExists(path + directory)) << path << directory;
        TCSITELIST copy;
        FTL_SITE_CONFIG config;
        ASSERT_EQ(copy.OPEN(path), kSiteOk);
        EXPECT_EQ(copy.GETSITECONNECTCONFIG(id, "DIRECT", config), kSiteOk);
        EXPECT_EQ(copy.SITECOUNTER("ABC"), path.starts_with("C:") ? 1u : 2u)
            << "only a whole file has counters";
        ASSERT_EQ(schedules(copy, id).size(), 2u);
        for (const SiteSchedule& schedule : schedules(copy, id)) EXPECT_EQ(schedule.SiteSch_ForceUpdate, 1);
        EXPECT_EQ(schedules(list, id).at(0).SiteSch_ForceUpdate, 0);
    }
    edit([](WindowDriver sheet) { sheet.click(kCancelButton); });  // Asks nothing.
}

TEST_F(Editing, ANewSiteOfAnyTimeZoneIsOfferedWhenTheDialogNextCloses) {
    // As they are left when the console ends before the dialog in which they were added.
    for (const auto& [id, zone] : {std::pair{"AAA", 0}, {"BBB", 5}}) {
        add(id, "ABC");
        SITE_STRUCT record = stored(id);
        record.setTimeZone(zone);
        record.setNew(true);
        ASSERT_EQ(list.SAVESITERECORD(record), kSiteOk);
        EXPECT_TRUE(stored(id).isNew()) << id;
    }
    ui.answer(IDYES);
    edit([](WindowDriver sheet) { sheet.click(kOkButton); });
    EXPECT_EQ(messages(), Texts{kInstallQuestion});
    EXPECT_EQ(setting("Test", "Commands"), "3061 AAA,3061 BBB,3062,");
    for (const char* id : {"AAA", "BBB"}) {
        EXPECT_FALSE(stored(id).isNew()) << id;
        EXPECT_TRUE(stored(id).Site_Reserved3.empty()) << id;
    }
    EXPECT_EQ(stored("AAA").timeZone(), 0);
}

TEST_F(Editing, NewSiteRefusesWhatCannotBeStored) {
    add("AAA", "ABC");
    const struct {
        const char *id, *path, *message;
    } cases[] = {
        {"", "C:\\NEW", "Please enter a Site ID."},
        {"ABC", "C:\\NEW", "The Parent Site ID and the New Site being entered cannot have the same ID."},
        {"AAA", "C:\\NEW", "The SiteID is Not Unique"},
        {"NEW", "C:\\MY SITE", "Data Path must be a valid directory."},
        {"NEW", "data", "Data Path must be a valid directory."},
        {"NEW", "\\\\fsabc\\admin\\DATA", "Data Path is currently used for another site."},
    };
    edit([&](WindowDriver sheet) {
        ui.expectDialog("New Site", [&](WindowDriver dialog) {
            dialog.type(kNameEdit, "New");
            EXPECT_FALSE(dialog.isEnabled(IDOK));
            for (const auto& wrong : cases) {
                dialog.type(kSiteIdEdit, wrong.id);
                dialog.type(kDataPathEdit, wrong.path);
                confirmNewSite(dialog);
                EXPECT_EQ(messages(), Texts{wrong.message});
            }
            ui.expectDialog("Network Type for Site", [](WindowDriver types) { types.click(IDCANCEL); });
            dialog.click(IDOK);
        });
        sheet.click(kAddButton);
        sheet.click(kOkButton);
    });
    EXPECT_EQ(parentKeys(list), (Texts{"ABCAAA", "   ABC"}));
}

TEST_F(Editing, ASiteThatCannotBeReachedStaysButIsNotOffered) {
    edit([&](WindowDriver sheet) {
        expectNewSite("AAA", "\\\\GONE\\VOL\\data");
        ui.answer(IDRETRY);
        ui.expectDialog("Direct Connection to AAA", pressOk);
        ui.answer(IDCANCEL);
        sheet.click(kAddButton);
        sheet.click(kOkButton);
    });
    EXPECT_EQ(messages(), Texts(2,
                                "Unable to login to the remote site. Please be sure that the user name and "
                                "password are correct."));
    EXPECT_FALSE(stored("AAA").isNew());
}

TEST_F(Editing, ACancelledCopyLeavesNoDatabaseAndIsNotOffered) {
    // The owner hears that it is no longer the active window when the copy first handles messages.
    const HWND owner = CreateWindow({.style = WS_VISIBLE});
    BringWindowToTop(owner);
    ui.settle();
    SubclassWindow(owner, [&](const MSG& message) -> std::optional<LRESULT> {
        if (const HWND progress = FindWindow("", "Copying Database");
            progress && message.message == WM_ACTIVATE) {
            WindowDriver(progress).screenshot("copying");
            PostMessage(progress, WM_COMMAND, IDCANCEL);
        }
        return std::nullopt;
    });
    add("AAA", "ABC");
    SITE_STRUCT record = stored("AAA");
    record.setNew(true);
    ASSERT_EQ(list.SAVESITERECORD(record), kSiteOk);
    TASITE_COPYSITE(owner, record, false, kSiteFirstCopy);
    EXPECT_FALSE(stored("AAA").isNew());
    EXPECT_FALSE(fileExists("C:\\AAA\\TADMIN.SIT"));
}

TEST_F(Editing, DeletingMovesChildrenUpOrTakesThemAlongAndDetachesTheSitesDatabase) {
    add("AAA", "ABC");
    add("BBB", "AAA");
    add("CCC", "BBB");
    add("DDD", "ABC");
    copyTo("AAA");
    copyTo("BBB");
    edit([&](WindowDriver sheet) {
        sheet.click(kDeleteButton);
        EXPECT_TRUE(contains(ui.takeMessage().text, "You cannot delete the current site."));

        selectSite(sheet, "AAA");
        ui.answer(IDYES);
        ui.answer(IDNO);
        sheet.click(kDeleteButton);
        EXPECT_EQ(messages(), (Texts{"Are you sure you want to delete the `Site AAA' site?",
                                     "Do you want to delete all sub sites attached to this site?"}));
        EXPECT_EQ(parentKeys(list), (Texts{"   ABC", "ABCBBB", "BBBCCC", "ABCDDD"}));

        selectSite(sheet, "BBB");
        ui.answer(IDYES);
        ui.answer(IDYES);
        sheet.click(kDeleteButton);
        EXPECT_EQ(messages().size(), 2u);
        EXPECT_EQ(tree(sheet).keys(), (Texts{"ABC", "DDD"}));
        sheet.click(kOkButton);
    });
    TCSITELIST first, second;
    ASSERT_EQ(first.OPEN("C:\\AAA"), kSiteOk);
    ASSERT_EQ(second.OPEN("C:\\BBB"), kSiteOk);
    EXPECT_EQ(parentKeys(first), Texts{"   AAA"});
    EXPECT_EQ(parentKeys(second), (Texts{"ABCAAA", "   BBB", "BBBCCC"}));
}

TEST_F(Editing, TheOpenDatabaseUnderAnotherNameIsNeitherCopiedOntoNorDetached) {
    add("AAA", "ABC", "\\\\FSABC\\ADMIN\\data");
    add("BBB", "AAA");
    copyTo("AAA");
    EXPECT_FALSE(directoryExists("S:\\data\\BIN.IN"));
    EXPECT_EQ(list.REMOVEBRANCH(0, stored("AAA")), kSiteOk);
    EXPECT_EQ(parentKeys(list), (Texts{"   ABC", "ABCBBB"}));
}

TEST_F(Editing, AChildThatCannotBeDeletedKeepsItsParent) {
    add("AAA", "ABC");
    add("BBB", "AAA");
    add("CCC", "AAA");
    const SITE_STRUCT parent = stored("AAA");
    injectFault(Fault::kFailOnce, 1);
    EXPECT_EQ(list.DELETEBRANCH(0, parent, true), kSiteWriteFailed);
    EXPECT_TRUE(clearFault());
    EXPECT_EQ(list.GETSITERECORD("AAA", nullptr), kSiteOk);
}

TEST_F(Editing, ADropMovesASiteIfTheUserMayModifyIt) {
    add("AAA", "ABC");
    add("BBB", "ABC");
    edit([&](WindowDriver sheet) {
        const auto drop = [&](const char* id, const char* onto) {
            selectSite(sheet, id);
            sheet.control(kSiteTree).drag(placeOf(sheet, id), placeOf(sheet, onto));
        };
        drop("BBB", "AAA");
        EXPECT_EQ(tree(sheet).parent("BBB"), "AAA");
        drop("AAA", "BBB");
        ASSERT_OK(TCon_WriteProfileInt("Test", "Level", 0));
        drop("BBB", "ABC");
        sheet.click(kOkButton);
    });
    EXPECT_EQ(parentKeys(list), (Texts{"ABCAAA", "   ABC", "AAABBB"}));
}

TEST_F(Editing, SchedulesAreAddedForEachSiteThatLacksTheModule) {
    add("AAA", "ABC");
    ASSERT_EQ(list.ADDSITESCHRECORD("ABC", kWanSetupModuleId, 1), kSiteOk);
    ASSERT_EQ(list.ADDSITESCHRECORD("AAA", 99, 0), kSiteOk);
    ASSERT_EQ(UPDATEALLSCHTBL(list), kSiteOk);
    EXPECT_EQ(schedules(list, "ABC").size(), 1u);
    EXPECT_EQ(schedules(list, "AAA").size(), 3u);
}

TEST_F(Editing, AnotherCentralSiteMustBeConfirmed) {
    add("AAA", "ABC");
    SITE_STRUCT record = stored("AAA");
    record.setCentral(true);
    ui.answer(IDNO);
    EXPECT_FALSE(TASITE_EDITCONFIRMCHANGE(0, record));
    EXPECT_TRUE(stored("ABC").isCentral());
    ui.answer(IDYES);
    EXPECT_TRUE(TASITE_EDITCONFIRMCHANGE(0, record));
    EXPECT_EQ(parentKeys(list), (Texts{"   AAA", "AAAABC"}));
    EXPECT_EQ(messages(), Texts(2, "You are about to make this site the new central site, are you sure?"));
}

TEST_F(Editing, APathCanBeBrowsedForOrTakenFromTheMappedDrives) {
    edit([&](WindowDriver sheet) {
        ui.chooseFile("S:\\agents");
        sheet.control(kDataPathEdit).press(VK_F4);
        EXPECT_EQ(sheet.text(kDataPathEdit), "\\\\fsabc\\admin\\agents");
        EXPECT_TRUE(sheet.isEnabled(kApplyButton));

        ui.expectDialog("Select Data Location", [](WindowDriver locations) {
            look(locations, "data-location");
            locations.doubleClick(kLocationList, 0);
        });
        EXPECT_TRUE(TASITE_BROWSEDATAPATH2(GetParent(sheet.item(kDataPathEdit)), kDataPathEdit));
        EXPECT_EQ(sheet.text(kDataPathEdit), "\\\\fsabc\\admin");
        sheet.press(VK_ESCAPE);
    });
    EXPECT_EQ(stored("ABC").dataPath(), "S:\\data");
}

}  // namespace
}  // namespace tamrel
