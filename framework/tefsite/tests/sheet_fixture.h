/*
 * Gives the dialog tests a running console with a loaded module, and helpers that work the site
 * list as a user would. SetUp builds on the site database of the base class, and edit opens the
 * dialog on it and plays a script. TearDown fails a test that leaves a message unread.
 */
#pragma once

#include "../editing/controls.h"
#include "base/file_system.h"
#include "base/ini_file.h"
#include "base/module.h"
#include "site_fixture.h"
#include "tconapi/console.h"
#include "velgui/tree.h"
#include "window_testing/driver.h"

namespace tamrel {

using namespace tefsite;

/// The site list's dialog, in a console that has loaded fixtures/site_modules.cpp.
class SiteSheetTest : public SiteListTest {
protected:
    void SetUp() override {
        SiteListTest::SetUp();
        // It gets its name only here, so that no other test finds it among the console modules.
        ASSERT_OK(
            copyFile(must(toDosPath(installationRoot() / "fixtures/sitemgr.mod")), "C:\\TEMP\\sitemgr.tnl"));
        addModuleDirectory(must(toHostPath("C:\\TEMP")));
        TCon_RegisterConsole(CreateWindow({}));
        ASSERT_OK(TCon_LoadModule("SITEMGR.TNL"));
    }

    void TearDown() override {
        EXPECT_EQ(messages(), Texts{});
        TCon_UnregisterConsole();
    }

    void edit(UiDriver::Script script) {
        // The script goes in first, because EDIT does not return until the dialog has closed.
        ui.expectDialog("TEF Site List", std::move(script));
        EXPECT_EQ(list.EDIT(TCon_GetMainWindow(), "ABC"), kSiteOk);
    }

    // Takes the messages away, so a second call gives just those shown since the first.
    Texts messages() {
        Texts texts;
        for (const ShownMessage& message : ui.takeMessages()) texts.push_back(message.text);
        return texts;
    }

    static std::string setting(const char* section, const char* key) {
        return readSetting(Site::consoleSettingsPath(), section, key);
    }

    static TreeControl tree(WindowDriver sheet) { return TreeControl(sheet.item(kSiteTree)); }

    static Point placeOf(WindowDriver sheet, std::string_view id) {
        const Rect rect = tree(sheet).itemRect(id);
        return {rect.left + 30, (rect.top + rect.bottom) / 2};
    }

    // Uses a real click, so the page being left runs its checks and may refuse the change.
    static void selectSite(WindowDriver sheet, std::string_view id) {
        sheet.control(kSiteTree).clickAt(placeOf(sheet, id));
    }

    UiDriver ui;
};

}  // namespace tamrel
