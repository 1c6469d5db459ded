/*
 * Lets the user choose what to print and then sends the chosen inventory records to a report on
 * the printer. INV_PRINT runs the dialog, whose result is the control number of the checked radio
 * button, and hands that number to print. There it becomes a category, a list of records and a
 * total for the progress box, all gathered in one job that DtInv_PrintRecord works from. The
 * choice of details does not come back with the result but through printsDetails, so the dialog
 * has to end before the job is built.
 */
#include "details.h"
#include "help.h"
#include "inventory_window.h"
#include "shared_database.h"
#include "tautil/progress.h"
#include "tconapi/services.h"

namespace tamrel::tinv {
namespace {

/// Kept from one print to the next.
bool printsDetails = false;

DialogTemplate rangeLayout() {
    using namespace ui;
    // clang-format off
    return {"Print Range", Column{
        Group{"Print", Column{
            RadioButton{kPrintCategory, "Selected &Category"}.checked(),
            RadioButton{kPrintWorkstation, "Selected &Workstation"},
            RadioButton{kPrintAllWorkstations, "&All Workstations"}}},
        CheckBox{kPrintDetails, "Include All &Detail Information"},
        Buttons{Ok{}, Cancel{}, Help{}}}};
    // clang-format on
}

/// Ends with the chosen PrintRangeControl.
class PrintRangeDialog final : public Dialog {
public:
    explicit PrintRangeDialog(bool hasTable) : Dialog(rangeLayout()), hasTable_(hasTable) {}

private:
    void onInit() override {
        // Without a view in the table there are no rows to go through, so only the current
        // category or workstation can be chosen.
        enable(kPrintAllWorkstations, hasTable_);
        setChecked(kPrintDetails, printsDetails);
    }
    void onOk() override {
        // Stored on OK alone, so that a cancelled dialog leaves the former choice for next time.
        printsDetails = isChecked(kPrintDetails);
        end(checkedOf({kPrintCategory, kPrintWorkstation, kPrintAllWorkstations}));
    }
    void onHelp() override { TCon_ShowHelp(kHelpFile, handle(), kPrintRangeContext); }
    void onActivate() override { TCon_SetHelpContext(kHelpFile, kPrintRangeContext); }

    bool hasTable_;
};

void printAll(const std::vector<RecordAddress>& records, const InventoryPrintJob& job) {
    const OpenInventory inventory(databaseOf(job.window));
    // The open was not quiet, so the user knows already. Returning normally lets print still reach
    // ENDREPORT.
    if (!inventory) return;
    // A record that cannot be read is passed over, while a false from DtInv_PrintRecord ends the
    // whole run.
    for (const RecordAddress record : records)
        if (const auto workstation = inventory->itemsAt(record);
            workstation && !DtInv_PrintRecord(*workstation, job))
            return;
}

bool print(HWND owner, int range) {
    const std::unique_ptr<Printer> printer = TCon_GetPrintSetup(owner);
    TLPR report;
    if (!printer || !report.STARTREPORT(owner, *printer, kCaption)) return false;

    const bool printsAll = range == kPrintAllWorkstations;
    const std::vector<RecordAddress> records = printsAll ? allRecordsOf(owner) : std::vector<RecordAddress>();
    const int category = range == kPrintCategory ? DtInv_CurrentPage(owner) : kAllCategories;
    // One step for each category of each workstation: with 10 categories and 3 workstations the
    // total is 30, with a single category it is 3.
    const std::int64_t stepsEach = category == kAllCategories ? std::ssize(DtInv_EnumCategories()) : 1;
    ProgressBox progress(owner, {kCaption, "Printing Inventory information...",
                                 stepsEach * (printsAll ? std::ssize(records) : 1)});
    std::int64_t done = 0;
    // The callback holds references to progress and done, so the job must not outlive this call.
    const InventoryPrintJob job{report,   kDetailServices, owner,
                                category, printsDetails,   [&] { return progress.update(++done); }};
    if (printsAll)
        printAll(records, job);
    else if (const std::optional<ItemList> workstation = DtInv_GetCurrentRecord(documentOf(owner)))
        DtInv_PrintRecord(*workstation, job);
    report.ENDREPORT();
    return true;
}

}  // namespace
}  // namespace tamrel::tinv

namespace tamrel {

bool INV_PRINT(HWND owner) {
    const int range = tinv::PrintRangeDialog(tinv::tableOf(owner).view() != nullptr).run(owner);
    // A number below kPrintCategory is none of the three ranges, and nothing is printed.
    return range >= kPrintCategory && tinv::print(owner, range);
}

}  // namespace tamrel
