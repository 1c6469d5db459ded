#include <QWidget>

#include "bench/bench.h"
#include "console_frame/console_frame.h"
#include "tconapi/table_document.h"
#include "tefscal_testing/book_table.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

constexpr const char* kLarge = "S:\\data\\LARGE.BKS";
constexpr const char* kSmall = "S:\\data\\SMALL.BKS";

double timeToFirstRows(const ConsoleFrame& console, const char* path) {
    const double seconds = bench::timeOf([&] {
        TCon_SendModuleCommand(TCon_EnumModules().front(), TNL_CMD_OPENDOCUMENT, 0, toParam(path));
        widgetOf(console.activeDocument())->grab();
    });
    if (Window::of<TableDocument>(console.activeDocument())->table().rowCount() == 0) must(Error::kReadFault);
    DestroyWindow(console.activeDocument());
    PumpMessages();
    return seconds;
}

}  // namespace

void runBenchmarks(const TestSite&) {
    createBooks(kLarge, 100'000);
    createBooks(kSmall, 100);
    useFixtureModules();
    const ConsoleFrame console({"books.mod"});
    bench::report("console.open",
                  bench::compare(
                      21, [&] { return timeToFirstRows(console, kLarge); },
                      [&] { return timeToFirstRows(console, kSmall); }),
                  bench::atMost(3), "The first painted rows of 100,000 records over those of 100.");
}

}  // namespace tamrel
