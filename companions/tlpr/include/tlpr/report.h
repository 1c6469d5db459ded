// List printing: lines and rows of text, broken into pages.
//
//     TLPR report;
//     if (!report.STARTREPORT(owner, printer, "LAN Inventory")) return;
//     for (const std::string& line : lines) report.PRINTLINE(line);
//     report.ENDREPORT();
//
// Each page ends with the report's title and the page's number. A text is broken at its line ends and
// wherever it is too wide, so nothing is cut off. Fonts are given as for the screen and keep their size on
// paper; one without a height has 10 points. Widths are in the printer's dots.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/printer.h"

namespace tamrel {

struct PRINTCELL_S {
    std::string text{};
    Font font{};
    unsigned align = DT_LEFT;  // or DT_CENTER, DT_RIGHT
};

// A failure of the printer is shown to the user once and ends the report. From then on, as outside a report,
// the calls print nothing and answer false. A report that is not ended is thrown away.
class TAMREL_API TLPR {
public:
    TLPR() = default;
    ~TLPR();
    TLPR(const TLPR&) = delete;
    TLPR& operator=(const TLPR&) = delete;

    // The printer must outlive the report. False also when the user cancels the question for a file.
    [[nodiscard]] bool STARTREPORT(HWND owner, Printer& printer, std::string_view title);
    // Whether the whole report was printed.
    bool ENDREPORT();

    // Adds a line to those at the top of each page that is begun from now on.
    void SETHEADER(std::string_view text, const Font& font = {}, unsigned align = DT_CENTER);
    // The columns of PRINTROW, as shares of the page's width: {35, 65}. Without them, a row's cells share it
    // equally, as they do when there are more cells than columns.
    void SETCOLWIDTHS(std::vector<int> shares);

    bool PRINTLINE(std::string_view text = {}, const Font& font = {}, unsigned align = DT_LEFT);
    bool PRINTROW(const std::vector<PRINTCELL_S>& cells);
    // An underlined line that is never the last of its page.
    bool printHeading(std::string_view text, const Font& font = Font::system(FW_BOLD));

    // How many more lines the page takes.
    int GETLINESLEFT(const Font& font = {}) const;
    // Does nothing while the page is empty.
    bool NEXTPAGE();

    // The lines that PRINTLINE would make of a text.
    std::vector<std::string> wrap(std::string_view text, const Font& font = {}) const;

private:
    Font onPaper(const Font& font) const;
    Rect body() const;
    int headerHeight() const;
    bool makeRoom(int height);
    void beginPage();
    void drawLine(std::string_view text, const Font& font, unsigned align, int left, int right);
    bool check(int spoolResult);

    HWND owner_ = 0;
    Printer* printer_ = nullptr;  // null outside a report
    std::string title_;
    std::vector<PRINTCELL_S> headers_;
    std::vector<int> shares_;
    int page_ = 0;
    std::optional<int> y_;  // of the next line; nothing until the page is begun
};

}  // namespace tamrel
