#pragma once

#include <sys/wait.h>

#include "../controls.h"
#include "base/clock.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/module.h"
#include "base/path.h"
#include "console_frame/console_frame.h"
#include "tefsite/tefsite.h"
#include "testing/test.h"
#include "testing/test_clock.h"
#include "wanjob/job_file.h"
#include "window/messages.h"
#include "window_testing/driver.h"

namespace tamrel::wansetup {

using Texts = std::vector<std::string>;

constexpr const char* kProductTitle = "Select Product for WAN Installation";

/// A console with the module, and an installer that only counts its starts.
class WanSetupTest : public SiteTest {
protected:
    static constexpr const char* kJobPath = "S:\\data\\WANSETUP.INF";
    static constexpr const char* kInstaller = "C:\\BIN\\batchins";

    WanSetupTest() {
        must(createDirectory("C:\\BIN"));
        addModuleDirectory(must(toHostPath("C:\\BIN")));
        provideInstaller();
    }

    /// It may take its time before it counts.
    static void provideInstaller(std::string_view before = "") {
        must(writeFile(kInstaller, formatText("#!/bin/sh\n%sprintf x >> \"$0.starts\"\n", before)));
        must(setExecutable(kInstaller));
    }

    static std::size_t starts() {
        while (wait(nullptr) > 0) {
        }
        return readTextFile("C:\\BIN\\batchins.starts").valueOr("").size();
    }

    /// The console lets the job be taken for stopped only once it has seen the installer that it started end.
    static void awaitInstallerEnd() {
        const wanjob::JobFile job(kJobPath);
        const std::int64_t start = realMicroseconds();
        PumpMessagesUntil([&] { return !job.hasInstaller() || realMicroseconds() - start > 10'000'000; });
        EXPECT_FALSE(job.hasInstaller());
    }

    static void put(const std::string& directory, std::string_view name, std::string_view text = "new") {
        must(createDirectories(directory));
        must(writeFile(joinPath(directory, name), text));
    }

    static void putProduct(const std::string& directory, std::string_view code, std::string_view name) {
        put(directory, "INSTALL.INF",
            formatText("[ProductName]\r\nDirectory=%s\r\nFullName=%s\r\n", code, name));
    }

    static LRESULT send(std::uint16_t command, WPARAM wParam = 0, LPARAM lParam = 0) {
        return TCon_SendModuleCommand(TCon_FindModule(kWanSetupModuleId), command, wParam, lParam);
    }

    void expectClick(std::string title, int button) {
        ui.expectDialog(std::move(title), [button](WindowDriver dialog) { dialog.click(button); });
    }

    void chooseMenu() const {
        ShowWindow(console.handle(), SW_RESTORE);
        WindowDriver(console.handle()).chooseMenu(console.commandOf("&WAN Installations"));
    }

    const TestClock clock;
    UiDriver ui;
    ConsoleFrame console{{"wansetup.tnl"}};
};

}  // namespace tamrel::wansetup
