#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/module.h"
#include "hidden_console.h"
#include "invdb/builder.h"
#include "link.h"
#include "swinv/swinv.h"
#include "testing/child_process.h"
#include "testing/test.h"
#include "tinv/tinv.h"
#include "window_testing/driver.h"

namespace tamrel::ovlink {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

constexpr const char* kScript = "C:\\OPENVIEW.TXT";
constexpr const char* kInventory = "S:\\data\\TADMIN.INV";

class LinkTest : public SiteTest {
protected:
    LinkTest() {
        must(invdb::addSampleWorkstations(kInventory, 2, "ABC"));
        EXPECT_TRUE(SwinvOpen());
    }

    static ProgramRun runOvtan(std::string_view script) {
        must(writeFile(kScript, script));
        return runProgram("ovtan", {kScript});
    }
    static int runHere(std::string_view script) {
        must(writeFile(kScript, script));
        return runLink(kScript);
    }

    UiDriver ui;
};

TEST_F(LinkTest, ItRegistersItsMenusAnswersAndEndsWhenOpenViewDoes) {
    const ProgramRun run =
        runOvtan("send 1125\nsend 1136\nsend 1625\nsend 77\nsend 1137 0\nsend 1137 1\nsend 1136");
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(
        run.output,
        "item 359 in 65521, flags 3, type 4907: Tamrel Administrator Link (Context Launch Tamrel "
        "Administrator Program)\n"
        "menu 1 in -1: &Tamrel Administrator (Tamrel Administrator for Networks Options)\n"
        "item 357 in 1, flags 2, type -1: &Start Program (Launch Tamrel Administrator Program)\n"
        "item 358 in 1, flags 3, type 4907: Context &Link (Context Launch Tamrel Administrator Program)\n"
        "complete 0\n"
        "message 1125 0: OVTAN\\t2.00\\0\\0\n"
        "message 1136 0: 1\n"
        "message 1625 0: 0\n"
        "default 77\nmessage 77 0: 0\n"
        "message 1137 0: 0\n"
        "message 1137 1: 0\n");
}

TEST_F(LinkTest, TheScriptMayHaveAnyHostName) {
    const HostPath script = site.folder() / "\u0436 \u044F";
    must(writeFile(must(toDosPath(script)), ""));
    EXPECT_EQ(runProgram("ovtan", {script.native}).exitStatus, 0);
}

TEST_F(LinkTest, AFailedStartIsReportedAndEnds) {
    const ProgramRun unstarted = runOvtan("nonsense");
    EXPECT_EQ(unstarted.exitStatus, 1);
    EXPECT_EQ(unstarted.output, "complete 212\n");
    EXPECT_TRUE(contains(unstarted.errors, "HP OpenView Error"));

    must(deleteFile(kInventory));
    for (const char* script : {"refuse-menus", ""}) {
        const ProgramRun run = runOvtan(script);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_TRUE(run.output.ends_with("complete 212\n")) << run.output;
    }
}

TEST_F(LinkTest, ASelectionThatLeadsNowhereIsExplained) {
    EXPECT_EQ(runHere("command 358\nselect 12 0000002A.0080C7123456\ncommand 358\nselect 4907\ncommand 359\n"
                      "select 4907 0000002A.FFFFFFFFFFFF\ncommand 358\nselect 4907 SHORT\ncommand 358"),
              0);
    std::vector<std::string> texts;
    for (const ShownMessage& message : ui.takeMessages()) texts.push_back(message.text);
    const std::string select = "You must select a personal computer";
    const std::string unknown = "Specified device was not found in Inventory";
    EXPECT_THAT(texts,
                ElementsAre(select, select, "No HP OpenView network identification was found for this device",
                            unknown, unknown));
}

TEST_F(LinkTest, AKnownComputersDetailsAreShownWhileTheMapsWait) {
    for (int times = 0; times < 2; ++times) {
        ui.expectDialog("LAN Inventory Detail", [&](WindowDriver sheet) {
            EXPECT_THAT(sheet.items(kDetailList), Contains("Last Login Name\tBOB"));
            EXPECT_FALSE(IsWindowEnabled(FindWindow("topology")));
            EXPECT_EQ(runProgram("ovtan", {kScript}).output, "") << "A second link only beeps.";
            SendMessage(FindWindow(HiddenConsole::kClassName), RegisterWindowMessage("OvTan:Complete"), 0,
                        0xBAD);
            sheet.click(IDCANCEL);
        });
    }
    EXPECT_EQ(
        runHere("select 4907 " + invdb::sampleKey(1).insert(8, ".") + ".0451\ncommand 358\ncommand 359"), 0);
    EXPECT_TRUE(ui.takeMessages().empty());
}

TEST_F(LinkTest, ItStartsTheConsole) {
    const std::string marker = must(toHostPath("C:\\STARTED")).native;
    must(writeFile("C:\\tamrel-console", "#!/bin/sh\n: > " + marker + "\n"));
    must(setExecutable("C:\\tamrel-console"));
    addModuleDirectory(must(toHostPath("C:\\")));
    EXPECT_EQ(runHere("command 357"), 0);
    for (Backoff patience(10'000); !fileExists("C:\\STARTED") && patience.wait();) continue;
    EXPECT_TRUE(fileExists("C:\\STARTED"));
}

}  // namespace
}  // namespace tamrel::ovlink
