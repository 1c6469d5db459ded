// The usage log, its summaries and their charts.

#include "base/drives.h"
#include "log_options.h"
#include "module_fixture.h"
#include "tautil/dates.h"
#include "testing/child_process.h"
#include "vellsl/record_cursor.h"

namespace tamrel::tmet {
namespace {

// Starts with three log entries: ALICE is let in at 12:00, then at 13:30 BOB is refused the only
// seat of Editor and CAROL is let in to Mail. The summaries give Editor the peaks 1, 2 and 3 for
// the hours 9, 10 and 11, and Mail a peak of 5.
class LogTest : public ModuleTest {
protected:
    LogTest() {
        const LICENSE_REC editor = metered.add("Editor", 1, kChecked);
        metered.add("Mail", 5, kChecked);
        run("PC1", "ALICE", "editor.exe");
        clock.advanceMinutes(90);
        run("PC2", "BOB", "editor.exe");
        run("PC3", "CAROL", "mail.exe");
        for (const int hour : {9, 10, 11}) summarize(editor.product, hour, hour - 8);
        summarize("Mail", 9, 5);
        openList();
    }

    // Writes a summary straight into the log's database, as a whole hour: 9:00 ends at 10:00.
    void summarize(std::string_view product, int hour, int peak) const {
        const Timestamp start{96, 7, 4, static_cast<std::uint8_t>(hour)};
        LogSummaryRow row{.start = start,
                          .end = TaUtil_DateTimeStepForward(start, TimeUnit::kHour),
                          .limit = 4,
                          .peakInUse = static_cast<std::uint16_t>(peak),
                          .startDate = TDBDATE::from(start.date())};
        row.product.assignCut(product);
        // Declared before the database, which is therefore closed first.
        const DbSession session;
        Database log;
        // The order matters: the log must be open before it can give an id, and the row needs its
        // id before it is added.
        ASSERT_TRUE(openUsageLog(log, session, metered.logPath()) && vellsl::assignNewId(log, row.id) &&
                    vellsl::RecordCursor(log, kLogSummaryTable).add(row));
    }

    void openLog(
        Command command, UiDriver::Script script = [](WindowDriver) {}) {
        ui.expectDialog("Log Options", [=](WindowDriver dialog) {
            script(dialog);
            dialog.click(IDOK);
        });
        choose(command);
    }
    // Closes the log again, so that the licence list is active for the next command.
    Texts usersInLog(Command command, UiDriver::Script script) {
        openLog(command, std::move(script));
        const Texts users = column("User_Name7");
        closeDocument();
        return users;
    }

    /// The heights, from left to right, of the active chart's blue bars.
    std::vector<int> barHeights() const {
        const WindowDriver chart = document();
        const Rect area = GetClientRect(chart.handle());
        // White and grey have as much red as blue, so they do not count as blue.
        const auto isBlue = [&](int x, int y) {
            const Color color = chart.pixel({x, y});
            return color.blue > color.red + 100;
        };
        std::vector<int> heights;
        // Bars are looked for along one line, 50 pixels above the lower edge. A bar that does not
        // reach it is not found.
        const int floor = area.bottom - 50;
        for (int x = 4; x < area.right; x += 4) {
            // Goes on only at the left edge of a bar, where the sample 4 pixels before is not
            // blue. Bars with no gap between them would count as one.
            if (!isBlue(x, floor) || isBlue(x - 4, floor)) continue;
            // Climbs in steps of 8 pixels, so heights are multiples of 8 and small differences
            // between bars are lost.
            int y = floor;
            while (isBlue(x, y)) y -= 8;
            heights.push_back(floor - y);
        }
        return heights;
    }
};

// The options are remembered from one log to the next, so the order of these steps matters.
TEST_F(LogTest, TheOptionsChooseProductEventsAndTime) {
    EXPECT_EQ(usersInLog(kLogOfProduct, [](WindowDriver dialog) { look(dialog, "log-options"); }),
              (Texts{"ALICE", "BOB"}));
    // The first item stands for all products, which brings CAROL back.
    EXPECT_EQ(usersInLog(kLogOfProduct, [](WindowDriver dialog) { dialog.select(kProductCombo, 0); }).size(),
              3u);
    // With successful events switched off, the refusal of BOB remains.
    EXPECT_EQ(usersInLog(kLogOfAll,
                         [](WindowDriver dialog) {
                             dialog.check(kSpecificEventsBox);
                             dialog.check(kSuccessfulBox, false);
                         }),
              Texts{"BOB"});
    EXPECT_EQ(usersInLog(kLogOfAll,
                         [](WindowDriver dialog) {
                             // Still switched off from the log before.
                             EXPECT_FALSE(dialog.isChecked(kSuccessfulBox));
                             dialog.check(kSuccessfulBox);
                             dialog.check(kDeniedBox, false);
                             dialog.select(kProductCombo, "Editor 1.0");
                         }),
              Texts{"ALICE"});
    // DAVE comes at 13:30:30. The end time 13:30 must take in its whole minute, or he would be
    // missing below.
    clock.advanceSeconds(30);
    run("PC4", "DAVE", "mail.exe");
    EXPECT_EQ(usersInLog(kLogOfAll,
                         [](WindowDriver dialog) {
                             // Clears the choice of events and product left by the steps above.
                             dialog.click(kResetButton);
                             dialog.check(kTimeRangeBox);
                             dialog.type(kStartTimeEdit, "13:00");
                             dialog.type(kEndTimeEdit, "13:30");
                         }),
              (Texts{"BOB", "CAROL", "DAVE"}));

    // What would be replaced or give nothing is refused, with the field named, and can be put right.
    const std::pair<int, const char*> wrongs[] = {
        {kStartDateEdit, "From: Illegal date format. Use mm/dd/yy"},
        {kEndTimeEdit, "To: Illegal time format. Use hh:mmAM/PM"},
    };
    EXPECT_EQ(usersInLog(kLogOfAll,
                         [&](WindowDriver dialog) {
                             for (const auto& [field, message] : wrongs) {
                                 // The good value is kept and put back, so that the next round
                                 // meets just one wrong field.
                                 const std::string kept = dialog.text(field);
                                 dialog.type(field, field == kStartDateEdit ? "13/45/26" : "25:61");
                                 dialog.click(IDOK);
                                 EXPECT_EQ(ui.takeMessage().text, message);
                                 EXPECT_EQ(GetFocus(), dialog.item(field));
                                 dialog.type(field, kept);
                             }
                             // A valid time, but one minute before the start of 13:00.
                             dialog.type(kEndTimeEdit, "12:59");
                             dialog.click(IDOK);
                             EXPECT_EQ(ui.takeMessage().text, "To: the end lies before the start.");
                             dialog.type(kEndTimeEdit, "13:30");
                         }),
              (Texts{"BOB", "CAROL", "DAVE"}));
}

TEST_F(LogTest, ShowsChartsAndDeletesEntries) {
    openLog(kLogOfProduct);
    EXPECT_EQ(document().title(), "License Metering Log - Editor 1.0");
    // The second entry is BOB's refusal.
    table().select({1, 1});
    ui.expectDialog("Log Entry", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(610), "No available licenses.");
        look(dialog, "log-entry");
        dialog.click(IDOK);
    });
    document().click(kDetail);
    document().click(kChart);
    EXPECT_EQ(document().title(), "Chart - License Metering Log - Editor 1.0");
    frame().screenshot("usage-chart");
    closeDocument();
    ui.answer(IDYES);
    // The chart is closed by now, so this goes to the log, where BOB's row is still selected.
    // ALICE and CAROL remain of the three entries.
    document().click(kDelete);
    EXPECT_EQ(column("User_Name7"), Texts{"ALICE"});
    EXPECT_EQ(metered.log().size(), 2u);
}

// The log is opened here through a saved view, not from the licence list. Clearing must empty the
// log behind the view and leave the view's own file alone.
TEST_F(LogTest, ClearingThroughATableViewEmptiesTheLogAndKeepsTheView) {
    ASSERT_OK(writeFile("C:\\LOG.TBV", "[TableView]\r\nDatabase=" + metered.logPath()));
    send(TNL_CMD_OPENDOCUMENT, 0, "C:\\LOG.TBV");
    EXPECT_FALSE(document().isEnabled(kChart));
    {
        // Holds the database open to the end of this block, so the first attempt is refused and
        // the entries stay. The second attempt succeeds because the files are closed by then.
        const LsmFiles inUse = metered.open();
        ui.answer(IDYES);
        choose(kClearLog);
        EXPECT_EQ(ui.takeMessages().back().text, "Unable to clear log - file is in use.");
        EXPECT_EQ(column("User_Name7").size(), 3u);
    }
    ui.answer(IDYES);
    choose(kClearLog);
    EXPECT_EQ(column("User_Name7"), Texts{});
    EXPECT_TRUE(fileExists("C:\\LOG.TBV"));
    EXPECT_TRUE(metered.log().empty());
}

TEST_F(LogTest, ShowsChartsDeletesAndClearsSummaries) {
    document().click(kSummaryOfProduct);
    // The peak of 5 is missing because it belongs to Mail.
    EXPECT_EQ(column("Licenses_In_Use8"), (Texts{"1", "2", "3"}));
    ui.expectDialog("Log Summary Detail", [](WindowDriver dialog) {
        EXPECT_EQ(dialog.text(653) + dialog.text(658), "7/4/96Hourly");
        look(dialog, "summary");
        dialog.click(IDOK);
    });
    document().click(kDetail);

    const auto chart = [&](int type) {
        ui.expectDialog("Log Summary Options", [=](WindowDriver dialog) {
            dialog.select(kChartTypeCombo, type);
            look(dialog, "chart-options");
            dialog.click(IDOK);
        });
        document().click(kChart);
        frame().screenshot("summary-chart-" + std::to_string(type));
        // Read before the chart is closed, since the heights come from the pixels of the active
        // window.
        const std::vector<int> heights = barHeights();
        closeDocument();
        return heights;
    };
    const std::vector<int> hours = chart(0);
    // Stops the test here if a bar is missing, because the lines below use all three by index.
    ASSERT_EQ(hours.size(), 3u);
    EXPECT_TRUE(hours[0] < hours[1] && hours[1] < hours[2]);
    // The other chart type joins the three hours in one bar, as high as the highest of them.
    EXPECT_EQ(chart(1), std::vector<int>{hours[2]});

    ui.answer(IDYES);
    document().click(kDelete);
    // The first row was selected, so the hour with peak 1 is gone.
    EXPECT_EQ(column("Licenses_In_Use8"), (Texts{"2", "3"}));
    ui.answer(IDYES);
    // Clearing from a summary window empties the summaries and the log entries together.
    choose(kClearLog);
    EXPECT_EQ(table().rowCount(), 0u);
    EXPECT_TRUE(metered.log().empty());
}

// Builds a sample site with the command line program and charts a product's summaries with the
// options as they are offered.
TEST_F(LogTest, TheSampleSiteFillsTheChartOfToday) {
    clock.set({2026, 12, 26, 2, 30, 0});
    const HostPath root = site.folder() / "sample";
    // The site is made by a separate program, which must have ended without an error before its
    // database is opened.
    ASSERT_EQ(runProgram("tamrel", {"site", "create", root.native, "--id", "XYZ", "--sample"}).exitStatus, 0);
    send(TNL_CMD_OPENDOCUMENT, 0, must(toDosPath(root / "data/TADMIN.LIC")).c_str());
    table().select({1, 1});
    document().click(kSummaryOfProduct);
    ui.expectDialog("Log Summary Options", [](WindowDriver dialog) { dialog.click(IDOK); });
    document().click(kChart);
    EXPECT_EQ(barHeights().size(), 3u);
}

}  // namespace
}  // namespace tamrel::tmet
