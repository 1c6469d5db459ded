/*
 * Runs the metering module inside a real console, so that a test can act on it as the console or a
 * user would. A test either sends a command straight to the module with send(), or works the
 * frame's menus and the active document through window drivers. Results are then read back from
 * three places: the rows of the active table, the saved configuration with its licence cache, and
 * the site's files. The helpers that read rows work on the active document, so one has to be open
 * first.
 */
#pragma once

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "console_frame/console_frame.h"
#include "metering_testing/metered_site.h"
#include "module.h"
#include "tconapi/table_document.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "window_testing/driver.h"

namespace tamrel::tmet {

using Texts = std::vector<std::string>;

constexpr std::uint16_t kChecked = kLicenseEnforced | kLicenseLogged;

/// The module in a real console, on a site with empty metering files.
class ModuleTest : public SiteTest {
protected:
    // The argument goes along as the LPARAM. It is taken as const, yet commands such as
    // TNL_CMD_GETMENUTEXT write their answer through it, so pass writable storage for those.
    static LRESULT send(std::uint16_t command, WPARAM wParam = 0, const void* argument = nullptr) {
        return TCon_SendModuleCommand(TCon_FindModule(kMeteringModuleId), command, wParam, toParam(argument));
    }

    WindowDriver frame() const { return WindowDriver(console.handle()); }
    WindowDriver document() const { return WindowDriver(console.activeDocument()); }
    TableWindow table() const { return Window::of<TableDocument>(console.activeDocument())->table(); }
    void openList() const { frame().chooseMenu(console.commandOf("License &Metering")); }
    void choose(Command command) const { frame().chooseMenu(kTnlDocumentCommandBase + command); }
    void closeDocument() const { frame().chooseMenu(kConsoleClose); }

    /// One field of every row of the active window.
    Texts column(const char* field) const {
        // The count below must cover the whole table, not just the rows read so far.
        table().finishReading();
        Texts texts;
        for (std::size_t row = 0; row < table().rowCount(); ++row)
            texts.push_back(must(table().view()->text(row, {field})));
        return texts;
    }

    // A granted licence stays in use afterwards. The site always ends up back at PC1 as ALICE,
    // whichever workstation was entered before.
    LsStatus run(const char* machine, const char* user, const char* program) const {
        site.enterWorkstation(machine, user);
        const LsStatus status = metered.request(program).status;
        site.enterWorkstation("PC1", "ALICE");
        return status;
    }

    // With a null cache only the configuration is wanted. A failed load marks the test as failed
    // but still returns, so the caller goes on with whatever config holds.
    METER_CONFIG savedConfig(ItemList* cache = nullptr) const {
        METER_CONFIG config;
        EXPECT_TRUE(LSCONFIGLOAD(metered.configPath().c_str(), &config, cache));
        return config;
    }
    std::size_t cachedLicenses() const {
        ItemList cache;
        savedConfig(&cache);
        return cache.size();
    }

    // The order of these members matters: clock, driver and site exist before the console starts,
    // and the console is the first to be destroyed.
    const TestClock clock;
    UiDriver ui;
    const MeteredSite metered;
    ConsoleFrame console{{"tmet.tnl"}};
};

}  // namespace tamrel::tmet
