// The two windows on a usage log: its entries, and its summaries.

#include "detail_dialogs.h"
#include "documents.h"
#include "log_options.h"
#include "meter_window.h"
#include "tautil/message.h"
#include "tconapi/chart.h"

namespace tamrel::tmet {
namespace {

constexpr int kLogClearAttempts = 1000;
constexpr int kSummaryClearAttempts = 100;
constexpr const char* kLimitLabel = "License limit";

// A negative limit stands for none and is charted as an absent value; 0 remains a limit of 0.
std::optional<int> chartedLimit(std::int16_t limit) {
    return limit < 0 ? std::nullopt : std::optional<int>(limit);
}

// Shared base of the two log windows. The buttons are the same for both, but when Chart and Clear
// Log are enabled and what the commands do is left to allows() and run() of the derived classes.
class LogTableWindow : public MeterWindow {
protected:
    explicit LogTableWindow(const WindowKind& kind)
        : MeterWindow(kind,
                      {{kDetail, "Detail"},
                       {kDelete, "Delete"},
                       {kFields, "Fields"},
                       {kQuery, "Query"},
                       {kRefresh, "Refresh"},
                       {kChart, "Chart"}},
                      {kRefresh, 0, kDetail, kDelete, kFields, kQuery}) {}

    static bool mayDelete() { return TaUtil_AskYesNo("Delete", kAreYouSure); }
};

// Chart is offered only while the window shows one product, because a chart sample carries no
// product name and mixed entries could not be told apart. showsOneProduct_ records this from the
// licence that the window was opened with, until clear() resets it.
class LogWindow : public LogTableWindow {
public:
    explicit LogWindow(bool showsOneProduct)
        : LogTableWindow(kLogWindow), showsOneProduct_(showsOneProduct) {}

    static void open(const LICENSE_REC& license, ViewDescription view) {
        // Taken before the view is moved from in the call below.
        const std::string subject = subjectOf(view.database, license);
        MeterWindow::open(std::make_unique<LogWindow>(!license.product.empty()), subject, std::move(view));
    }

private:
    // The empty licence makes the new window count as not limited to one product, even if the
    // query names one, so it offers no chart.
    void openQueried(ViewDescription view) const override { open({}, std::move(view)); }

    bool allows(int command) const override {
        if (command == kChart) return showsOneProduct_ && hasRows();
        return command == kClearLog ? hasRows() : MeterWindow::allows(command);
    }

    void run(int command) override {
        if (command == kDetail) showDetail();
        if (command == kChart) showChart();
        if (command == kClearLog) clear();
        // The question is asked only for Delete, as the condition stops before it for other
        // commands.
        if (command == kDelete && mayDelete())
            deleteSelected<LOG_REC>(LSMLOGENTRYREAD, LSMLOGENTRYDELETE, kCannotDelete);
    }

    void showDetail() {
        LOG_REC entry;
        // If the entry cannot be read, no dialog opens.
        if (LSMLOGGETCURRTBLENTRY(table().handle(), openFiles(), &entry) == kLsSuccess)
            showLogEntry(handle(), entry);
    }

    void showChart() {
        ChartData chart{"License usage", "Licenses in use", kLimitLabel};
        std::vector<LOG_REC> entries = readAllRows<LOG_REC>(LSMLOGENTRYREAD);
        // However the window is sorted, the entries of one second count in the order of their writing.
        std::ranges::sort(entries, {}, &LOG_REC::address);
        // An entry is a moment, so its time serves as both start and end of the sample.
        for (const LOG_REC& entry : entries)
            chart.samples.push_back({entry.when, entry.when, entry.inUse, chartedLimit(entry.limit)});
        TCon_ShowChart(handle(), std::move(chart));
    }

    void clear() {
        if (!TaUtil_AskYesNo("Clear Log", "Are You Sure?  This will clear both the log and the log summary."))
            return;
        clearLog(kLogClearAttempts);
        // The fresh view drops any product condition that the window was opened with, which is why
        // the flag and the subject change below. If filling fails, both stay as they were.
        if (!Gui_TableWndFill(table().handle(), kLogWindow.view(databasePath())).ok()) return;
        showsOneProduct_ = false;
        setSubject(subjectOf(databasePath()));
    }

    bool showsOneProduct_;
};

class SummaryWindow : public LogTableWindow {
public:
    SummaryWindow() : LogTableWindow(kSummaryWindow) {}

    static void open(const LICENSE_REC& license, ViewDescription view) {
        const std::string subject = subjectOf(view.database, license);
        MeterWindow::open(std::make_unique<SummaryWindow>(), subject, std::move(view));
    }

private:
    void openQueried(ViewDescription view) const override { open({}, std::move(view)); }

    bool allows(int command) const override {
        // Clear Log is allowed even with no rows in view, unlike in LogWindow, where it needs
        // some.
        return command == kChart ? hasRows() : command == kClearLog || MeterWindow::allows(command);
    }

    void run(int command) override {
        if (command == kDetail) showDetail();
        if (command == kChart) showChart();
        if (command == kClearLog && TaUtil_AskYesNo("Clear Log", kAreYouSure))
            clearLog(kSummaryClearAttempts);
        if (command == kDelete && mayDelete())
            deleteSelected<LOGSUM_REC>(LSMLOGSUMMARYREAD, LSMLOGSUMMARYDELETE, kCannotDelete);
    }

    void showDetail() {
        LOGSUM_REC summary;
        if (LSMLOGSUMGETCURRTBLENTRY(table().handle(), openFiles(), &summary) == kLsSuccess)
            showLogSummary(handle(), summary);
    }

    void showChart() {
        const std::optional<ChartOptions> options = askChartOptions(handle());
        // Cancelling ends here, before any row is read.
        if (!options) return;
        ChartData chart{options->heading, "Peak licenses used", kLimitLabel};
        // A summary covers a span from start to end, with the peak use within it.
        for (const LOGSUM_REC& summary : readAllRows<LOGSUM_REC>(LSMLOGSUMMARYREAD))
            chart.samples.push_back(
                {summary.start, summary.end, summary.peakInUse, chartedLimit(summary.limit)});
        TCon_ShowSummaryChart(handle(), options->type, options->firstDay, std::move(chart));
    }
};

}  // namespace

void openLogWindow(const std::string& path, const LICENSE_REC& license, QueryConditions conditions) {
    LogWindow::open(license, kLogWindow.view(path, std::move(conditions)));
}

void openLogWithOptions(const std::string& path, const std::string& licenseDatabase,
                        const LICENSE_REC& license) {
    // Checked before the dialog, which may itself read the log to find its first entry.
    if (needsConversion(path)) return;
    // The licence for the window comes from the answer, as the user may choose another product
    // than the one preselected.
    if (const auto query = askLogOptions(TCon_GetMainWindow(), path, licenseDatabase, license.id))
        openLogWindow(path, query->license, query->conditions);
}

void openSummaryWindow(const std::string& path, const LICENSE_REC& license) {
    // The product is made a condition here, whereas openLogWindow() receives its conditions from
    // the caller.
    SummaryWindow::open(license, kSummaryWindow.view(path, kSummaryWindow.onProduct("Product8", license)));
}

}  // namespace tamrel::tmet
