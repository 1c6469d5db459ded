// Turning a page costs the same deep in a table as near its start.

#include "bench/bench.h"
#include "tefscal_testing/book_table.h"
#include "viewer/table_records.h"
#include "viewer/viewer.h"

namespace tamrel {
namespace {

constexpr char kPath[] = "S:\\data\\BOOKS.DB";
constexpr Rect kWindowRect{0, 0, 800, 600};
constexpr int kNearRow = 100;
constexpr int kFarRow = 100'000;

// In a table opened afresh, so that the rows of the next page have never been seen.
double timeToTurnPage(HWND viewer, int row) {
    const VWRREQUEST request{
        .name = GlobalAddAtom(kPath), .firstValue = kTableUnattended, .parser = GlobalAddAtom("VELTDB7.PRS")};
    SendMessage(viewer, VWM_VIEWFILE, 0, toParam(&request));
    SendMessage(viewer, SSM_SHOWROW, 0, row);
    UpdateWindow(viewer);
    const double seconds = bench::timeOf([&] {
        SendMessage(viewer, WM_KEYDOWN, VK_NEXT);
        UpdateWindow(viewer);
    });
    if (SendMessage(viewer, SSM_GETROW) <= row) must(Status(Error::kGeneralFailure, "No page was turned."));
    PumpMessages();
    return seconds;
}

}  // namespace

void runBenchmarks(const TestSite&) {
    createBooks(kPath, kFarRow + 1000);
    Window host;
    HWND viewer = 0;
    VWRCREATE(host.create({.style = WS_VISIBLE, .rect = kWindowRect}), &viewer, 0, 0, 0, kWindowRect.width(),
              kWindowRect.height());
    const bench::Medians scroll = bench::compare(
        21, [&] { return timeToTurnPage(viewer, kFarRow); },
        [&] { return timeToTurnPage(viewer, kNearRow); });
    bench::report("tables.scroll", scroll, bench::atMost(2),
                  "a page down at row 100,000 over one at row 100");
}

}  // namespace tamrel
