// The activity log's windows: the main one, and those that queries open.

#include "base/format.h"
#include "base/path.h"
#include "event_store.h"
#include "tconapi/table_document.h"
#include "tefjrnl/journal.h"
#include "tefscal/dialogs.h"
#include "texts.h"
#include "window/icon.h"
#include "window/message_box.h"

namespace tamrel {
namespace tefjrnl {
namespace {

constexpr const char* kWindowClass = "JrnlClass";
constexpr int kTableId = 219;

// Shared by all JRNL objects: MDIINIT() counts up, MDIDONE() counts down, and the window class
// exists for as long as there are users.
int classUsers = 0;

std::vector<FieldName> defaultColumns() {
    std::vector<FieldName> columns;
    for (const char* field :
         {"Time", "Type", "Status", "Level", "Code", "Origination_Site", "Destination_Site"})
        columns.push_back({field, journalTable().head.name});
    return columns;
}

}  // namespace

// One window on the journal's table, either the main one or one with a query's result; mainWindow_
// in the journal tells them apart. It uses the journal's store_ without a check, so the journal
// has to be open before a window is made and must outlive it.
class LogWindow : public TableDocument {
public:
    explicit LogWindow(JRNL& journal)
        : TableDocument(kTableId,
                        {{kJournalDelete, "Delete"},
                         {kJournalQuery, "Query"},
                         {kJournalRefresh, "Refresh"},
                         {kJournalClearAll, "Clear All"},
                         {kJournalTest, "Test"}},
                        {.refresh = kJournalRefresh,
                         .remove = kJournalDelete,
                         .fields = kJournalFields,
                         .query = kJournalQuery}),
          journal_(journal) {}

    /// 0, after a message, on failure.
    static HWND open(JRNL& journal, std::string_view title, ViewDescription view) {
        // Gives, for example, "Activity Log Query - TADMIN.ACT".
        const std::string caption = formatText("%s - %s", title, toUpper(fileNameOf(view.database)));
        const Result<HWND> window =
            TableDocument::open(std::make_unique<LogWindow>(journal), kWindowClass, caption, std::move(view));
        if (!window) journal.showFailure(kJournalUnknownError);
        return window.valueOr(0);
    }

private:
    void updateButtons() override {
        // Goes by the whole journal and not by the rows shown, so a query window without rows
        // keeps its buttons while there are events elsewhere.
        const bool hasEvents = !journal_.store_->isEmpty();
        table().enableButton(kJournalDelete, hasEvents);
        table().enableButton(kJournalClearAll, hasEvents);
    }

    LRESULT state(WPARAM kind) const override {
        return JRNL::JRNLCHECKMENUS(handle(), static_cast<std::uint16_t>(kind));
    }

    bool onCommand(int id, int code) override {
        if (id == kJournalDelete) {
            // The records are collected before the question is asked, so what goes is what was
            // selected then, even if the selection changes while the box is open.
            if (const auto records = table().selectedRecords(); mayDelete(records.size())) remove(records);
        }
        if (id == kJournalClearAll) {
            // These are the rows of this window: in a query window, Clear All leaves the events
            // that the query did not find.
            if (const auto records = allRecords(); mayDelete(records.size())) remove(records);
        }
        if (id == kJournalQuery) query();
        if (id == kJournalTest) testReplication();
        // Reached for the commands handled above too; those that are not, such as Refresh, are
        // left to the base class.
        return TableDocument::onCommand(id, code);
    }

    int tell(std::string_view text, UINT style, std::string_view caption = kActivityLog) {
        // The icon's bits of the style also name the sound that goes with it.
        MessageBeep(style & MB_ICONMASK);
        return MessageBox(handle(), text, caption, style);
    }

    // The question says how many go, which a selection in a long log may not show.
    bool mayDelete(std::size_t count) {
        const std::string question =
            count == 0   ? std::string("Are you sure you want to delete these entries?")
            : count == 1 ? std::string("Are you sure you want to delete this entry?")
                         : formatText("Are you sure you want to delete these %u entries?",
                                      static_cast<unsigned>(count));
        if (tell(question, MB_ICONEXCLAMATION | MB_YESNO) != IDYES) return false;
        // Checked after the answer, because the table may have begun or ended reading while the
        // question stood open.
        if (!table().isReading()) return true;
        tell(
            "The database engine has indicated that it is still busy processing data.\n"
            "Please wait and try again.",
            MB_ICONEXCLAMATION, "Database Not Ready");
        return false;
    }

    std::vector<RecordAddress> allRecords() const {
        std::vector<RecordAddress> records;
        // The number of records so far is also the next row to ask for; the first row without a
        // record ends the loop.
        while (const auto record = TScal_GetRowRecord(table().view(), records.size()))
            records.push_back(*record);
        return records;
    }

    void remove(const std::vector<RecordAddress>& records) {
        JournalStatus status;
        {
            // In a block of its own, so that the wait cursor is gone before a failure is shown.
            const WaitCursor busy;
            status = toJournalStatus(journal_.store_->remove(records));
        }
        if (status != kJournalOk) journal_.showFailure(status);
        // Done after a failure too, since some of the records may have been removed before it.
        table().reload();
        // The main window may have been closed since, so its handle is checked to belong to a
        // LogWindow still. If this is the main window, the reload above was enough.
        if (journal_.mainWindow_ != handle() && Window::of<LogWindow>(journal_.mainWindow_))
            SendMessage(journal_.mainWindow_, WM_COMMAND, kJournalRefresh);
    }

    void query() {
        // Without a view state nothing is opened. The new window is not recorded in mainWindow_,
        // so the main window remains the one that deletions refresh.
        if (auto view = TScal_GetViewState(handle(), *table().view()))
            open(journal_, "Activity Log Query", *std::move(view));
    }

    void testReplication() {
        const ModuleHandle replication = TCon_FindModule(kReplicationModuleId);
        // Without the replication module the site tree may still hold child sites: say what is missing.
        if (replication == 0) {
            tell(
                "This test sends a transaction file to each child site. "
                "Replication between sites is not installed on this workstation.",
                MB_ICONEXCLAMATION);
            return;
        }
        // Asked before the confirmation, so the user is not made to confirm a test that has
        // nowhere to send to.
        if (!TCon_SendModuleCommand(replication, TNL_CMD_HASCHILDSITES)) {
            tell(
                "This test sends a transaction file to each child site. "
                "There are currently no child sites defined.",
                MB_ICONEXCLAMATION);
            return;
        }
        if (tell("You are about to start a test that will cause a transaction file to be sent to each of "
                 "your child sites. Are you sure that you want to do this?",
                 MB_ICONEXCLAMATION | MB_YESNO) != IDYES)
            return;
        if (!TCon_SendModuleCommand(replication, TNL_CMD_SENDTESTFILES)) {
            tell("Unable to create transaction files to perform test", MB_ICONSTOP);
            return;
        }
        // Brings the new events into view before the message speaks of them.
        table().reload();
        tell("The test transaction files have been created and added to the Activity Log",
             MB_ICONINFORMATION);
    }

    JRNL& journal_;
};

}  // namespace tefjrnl

using namespace tefjrnl;

bool JRNL::MDIINIT() {
    // The first user registers the class; later calls just count.
    return classUsers++ > 0 ||
           RegisterClass(
               {.name = kWindowClass, .procedure = MDIWNDPROC, .style = CS_GLOBALCLASS, .icon = Icon::Log});
}

int JRNL::MDIDONE() {
    // The first test keeps a surplus call from taking the count below zero. The result is the
    // number of users left.
    if (classUsers > 0 && --classUsers == 0) UnregisterClass(kWindowClass);
    return classUsers;
}

HWND JRNL::MDICREATE(HWND console) {
    // An invalid console window fails without touching the journal. Otherwise DBOPEN() comes
    // first, because the window reads store_ as well as the two paths that loading the settings
    // fills in.
    if (const JournalStatus status = IsWindow(console) ? DBOPEN() : kJournalUnknownError) {
        showFailure(status);
        return 0;
    }
    mainWindow_ = LogWindow::open(*this, kActivityLog,
                                  {.database = journalPath_,
                                   .table = journalTable().head.name,
                                   .fieldFile = fieldFilePath_,
                                   .defaultColumns = defaultColumns()});
    return mainWindow_;
}

LRESULT JRNL::MDIWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is the caller's buffer of kTnlTitleSize characters; a longer title would be cut to
    // it.
    if (message == TNL_WM_GETTITLE)
        return static_cast<LRESULT>(storeTextCut({fromParam<char>(lParam), kTnlTitleSize}, kActivityLog));
    return TCon_DefMDIChildProc(window, message, wParam, lParam);
}

const char* JRNL::MDIGETTOOLMENU() {
    return "&Activity Log";
}

// Needs just the window's handle, so it serves any window that has the table as a child. In the
// view state a selection adds one bit to those that hold regardless: 10 without it, 42 with it.
LRESULT JRNL::JRNLCHECKMENUS(HWND window, std::uint16_t kind) {
    const bool hasSelection = TableWindow(GetDlgItem(window, kTableId)).selection().count > 0;
    switch (kind) {
    case kTnlFileState: return hasSelection ? kTnlCanOutput : 0;
    case kTnlEditState: return hasSelection ? kTnlCanDelete : 0;
    case kTnlViewState: return kTnlCanChooseView | kTnlCanRefresh | (hasSelection ? kTnlCanViewSelection : 0);
    default: return 0;
    }
}

void JRNL::showFailure(JournalStatus status) const {
    MessageBeep(MB_ICONSTOP);
    // The status is also the number of its text. kJournalNoSettings has none in the table and
    // borrows that of kJournalCannotOpen. Without a console window the main window owns the box.
    MessageBox(console_ ? console_ : TCon_GetMainWindow(),
               kTexts[static_cast<std::uint16_t>(status == kJournalNoSettings ? kJournalCannotOpen : status)],
               kActivityLog, MB_ICONSTOP);
}

}  // namespace tamrel
