/*
 * Measures the inventory by ratios of two timings on the same machine, so the limits do not depend
 * on its speed. It creates a large and a small sample database, then compares opening a window
 * with a bare scan of the records, and a large merge with a small one. Each timed step also checks
 * its row count, so a fast but incomplete result fails. The samples must exist before any timing
 * starts, and each merge makes and deletes its own target.
 */
#include <QWidget>

#include "base/file_system.h"
#include "bench/bench.h"
#include "console_frame/console_frame.h"
#include "invdb/builder.h"
#include "tinv/tinv.h"
#include "window/qt_bridge.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using namespace invdb;

// Ten times kSmallCount; the merge limit in runBenchmarks builds on that factor.
constexpr int kLargeCount = 10'000;
constexpr int kSmallCount = 1'000;
constexpr const char* kLarge = "S:\\data\\LARGE.INV";
constexpr const char* kSmall = "S:\\data\\SMALL.INV";
constexpr const char* kTarget = "S:\\data\\TARGET.INV";

// Pumps the messages that closing leaves behind, so that they do not fall into the next timing.
void close(HWND window) {
    DestroyWindow(window);
    PumpMessages();
}

// Times everything up to a painted window; closing it is left out of the measure.
double timeToList() {
    HWND window = 0;
    const double seconds = bench::timeOf([&] {
        window = INV_MDIEXECUTE(0, kLarge, false, 0);
        bench::require(SendMessage(window, TNL_WM_GETROWCOUNT) == kLargeCount,
                       "rows are missing from the window");
        // Grabbing the widget makes it render, so painting is part of the time.
        widgetOf(window)->grab();
    });
    close(window);
    return seconds;
}

// The lower bound for the list: the same records read in key order, with no window.
double timeToScan() {
    return bench::timeOf([] {
        const DbSession session;
        Database database;
        bench::require(database.open(session, kLarge, kSharedOpenFlags, kInventoryFile),
                       "the inventory cannot be opened");
        WorkstationRow row;
        tdb::EngineRecord record(kWorkstations, row);
        const ReadLock lock(database);
        // The first step asks for the first record and later ones for the next; the loop ends when
        // skip finds no more.
        int count = 0;
        while (record.skip(database, kWorkstationByKey, count == 0 ? kDbFirst : kDbNext)) ++count;
        bench::require(count == kLargeCount, "workstations are missing");
    });
}

// Only the merge itself is timed, not creating, opening or deleting the target.
double timeToMerge(UiDriver& ui, const char* source, int count) {
    bench::require(createInventory(kTarget), "the target cannot be created");
    const HWND window = INV_MDIEXECUTE(0, kTarget, false, 0);
    // The file and the two answers are given before the merge starts, because INV_MERGE does not
    // return until its questions are answered.
    ui.chooseFile(source);
    ui.answer(IDNO);
    ui.answer(IDYES);
    const double seconds = bench::timeOf([&] { bench::require(INV_MERGE(window), "the merge has failed"); });
    // The target began empty, so it must now show exactly as many rows as the source holds.
    bench::require(SendMessage(window, TNL_WM_GETROWCOUNT) == count, "rows are missing after the merge");
    close(window);
    must(deleteFile(kTarget));
    return seconds;
}

}  // namespace

void runBenchmarks(const TestSite&) {
    const SampleApplication applications[] = {{1, "C:\\A"}, {2, "C:\\A"}, {3, "C:\\B"}, {4, "C:\\C"}};
    must(addSampleWorkstations(kLarge, kLargeCount, "ABC", applications));
    must(addSampleWorkstations(kSmall, kSmallCount, "ABC", applications));
    UiDriver ui;
    const ConsoleFrame console({"tinv.tnl"});
    bench::report("inventory.list", bench::compare(11, timeToList, timeToScan), bench::atMost(3),
                  "A painted window with all the rows of 10,000 workstations, over a bare scan of their "
                  "records.");
    // Ten times the workstations may take at most 12 times as long, which allows for roughly
    // linear growth; quadratic growth would come near 100.
    bench::report("inventory.merge",
                  bench::compare(
                      3, [&] { return timeToMerge(ui, kLarge, kLargeCount); },
                      [&] { return timeToMerge(ui, kSmall, kSmallCount); }),
                  bench::atMost(12), "Merging 10,000 workstations over merging 1,000.");
}

}  // namespace tamrel
