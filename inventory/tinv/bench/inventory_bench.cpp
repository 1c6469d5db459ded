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

constexpr int kLargeCount = 10'000;
constexpr int kSmallCount = 1'000;
constexpr const char* kLarge = "S:\\data\\LARGE.INV";
constexpr const char* kSmall = "S:\\data\\SMALL.INV";
constexpr const char* kTarget = "S:\\data\\TARGET.INV";

void require(bool condition) {
    if (!condition) must(Error::kGeneralFailure);
}

void close(HWND window) {
    DestroyWindow(window);
    PumpMessages();
}

double timeToList() {
    HWND window = 0;
    const double seconds = bench::timeOf([&] {
        window = INV_MDIEXECUTE(0, kLarge, false, 0);
        require(SendMessage(window, TNL_WM_GETROWCOUNT) == kLargeCount);
        widgetOf(window)->grab();
    });
    close(window);
    return seconds;
}

double timeToScan() {
    return bench::timeOf([] {
        const DbSession session;
        Database database;
        require(database.open(session, kLarge, kSharedOpenFlags, kInventoryFile));
        WorkstationRow row;
        tdb::EngineRecord record(kWorkstations, row);
        const ReadLock lock(database);
        int count = 0;
        while (record.skip(database, kWorkstationByKey, count == 0 ? kDbFirst : kDbNext)) ++count;
        require(count == kLargeCount);
    });
}

double timeToMerge(UiDriver& ui, const char* source, int count) {
    require(createInventory(kTarget));
    const HWND window = INV_MDIEXECUTE(0, kTarget, false, 0);
    ui.chooseFile(source);
    ui.answer(IDNO);
    ui.answer(IDYES);
    const double seconds = bench::timeOf([&] { require(INV_MERGE(window)); });
    require(SendMessage(window, TNL_WM_GETROWCOUNT) == count);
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
    bench::report("inventory.list", bench::compare(11, timeToList, timeToScan),
                  "A painted window with all the rows of 10,000 workstations, over a bare scan of their "
                  "records; at most 3.");
    bench::report("inventory.merge",
                  bench::compare(
                      3, [&] { return timeToMerge(ui, kLarge, kLargeCount); },
                      [&] { return timeToMerge(ui, kSmall, kSmallCount); }),
                  "Merging 10,000 workstations over merging 1,000; at most 12.");
}

}  // namespace tamrel
