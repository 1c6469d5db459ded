#include "tlpr/report.h"

#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/text.h"
#include "testing/test.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

constexpr std::string_view kOutput = "C:\\OUT.TXT";

struct Printed {
    Point at;
    std::string text;
};
using Page = std::vector<Printed>;

std::vector<Page> printedPages() {
    std::vector<Page> pages;
    for (const std::string& line : splitWords(must(readTextFile(kOutput)), "\r\n")) {
        if (line.starts_with("page ")) pages.emplace_back();
        if (!isDigit(line.front())) continue;
        const Point at{leadingInteger(line), leadingInteger(line.substr(line.find(',') + 1))};
        pages.back().push_back({at, line.substr(line.find(' ') + 1)});
    }
    return pages;
}

std::optional<Point> placeOf(const Page& page, std::string_view text) {
    const auto found = std::ranges::find(page, text, &Printed::text);
    return found == page.end() ? std::nullopt : std::optional(found->at);
}

class ReportTest : public SiteTest {
protected:
    UiDriver ui;
    std::unique_ptr<Printer> printer = Printer::open({"Test", "PAGELOG", std::string(kOutput)});
    TLPR report;
};

TEST_F(ReportTest, APageTakesExactlyTheLinesThatWereLeftAndNoPageIsEmpty) {
    ASSERT_TRUE(report.STARTREPORT(0, *printer, "LAN Inventory"));
    report.SETHEADER("Publishers");
    report.NEXTPAGE();
    const int room = report.GETLINESLEFT();
    for (int line = 1; line <= room; ++line) report.PRINTLINE(formatText("Line %d", line));
    EXPECT_EQ(report.GETLINESLEFT(), 0);
    report.PRINTLINE("Overflow");
    while (report.GETLINESLEFT() > 1) report.PRINTLINE();
    report.printHeading("Heading");
    report.NEXTPAGE();
    ASSERT_TRUE(report.ENDREPORT());

    const std::vector<Page> pages = printedPages();
    ASSERT_EQ(pages.size(), 3U);
    EXPECT_LT(placeOf(pages[0], formatText("Line %d", room)).value().y,
              placeOf(pages[0], "Page 1").value().y);
    for (const char* text : {"Publishers", "Overflow", "LAN Inventory", "Page 2"})
        EXPECT_TRUE(placeOf(pages[1], text)) << text;
    EXPECT_TRUE(placeOf(pages[2], "Heading"));
}

TEST_F(ReportTest, ALongCellWrapsWithinItsColumnAndLosesNothing) {
    std::vector<std::string> words;
    for (int word = 0; word < 60; ++word) words.push_back(formatText("word%d", word));
    ASSERT_TRUE(report.STARTREPORT(0, *printer, "Licence"));
    report.SETCOLWIDTHS({35, 65});
    report.PRINTROW({{"Notes:"}, {join(words, " ")}});
    report.PRINTROW({{"Policy:"}, {"Concurrent"}});
    ASSERT_TRUE(report.ENDREPORT());

    const Page page = printedPages().at(0);
    const Point value = placeOf(page, "Concurrent").value();
    EXPECT_EQ(value.y, placeOf(page, "Policy:").value().y);
    std::vector<std::string> lines;
    for (const Printed& printed : page)
        if (printed.at.x == value.x && printed.at.y < value.y) lines.push_back(printed.text);
    EXPECT_GT(lines.size(), 2U);
    EXPECT_EQ(splitWords(join(lines, " ")), words);
}

TEST_F(ReportTest, AFailureIsShownOnceAndAnUnendedReportPrintsNothing) {
    const auto broken = Printer::open({"Test", "PAGELOG", "C:\\MISSING\\OUT.TXT"});
    if (report.STARTREPORT(0, *broken, "Licence")) report.PRINTLINE("Lost");
    EXPECT_FALSE(report.ENDREPORT());
    EXPECT_FALSE(report.PRINTLINE("Too late"));
    EXPECT_EQ(ui.takeMessages().size(), 1U);

    {
        TLPR abandoned;
        ASSERT_TRUE(abandoned.STARTREPORT(0, *printer, "Licence"));
        abandoned.PRINTLINE("Draft");
    }
    EXPECT_FALSE(fileExists(kOutput));
    EXPECT_TRUE(report.STARTREPORT(0, *printer, "Licence"));
}

}  // namespace
}  // namespace tamrel
