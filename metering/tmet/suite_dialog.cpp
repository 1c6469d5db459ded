/*
 * Lets the user build a suite by moving rows between a list of available licences and a list of
 * selected components. Each list box is filled from a vector, and the data of an item is an index
 * into that vector, so a vector that changes needs its box filled again. Edits touch only the
 * dialog's own copy of the components, which the caller receives on OK. A licence made with the
 * New button is stored by addLicense at once and does not depend on how this dialog ends.
 */
#include "suite_dialog.h"

#include "license_editing.h"
#include "license_entries.h"
#include "module.h"
#include "window/icon.h"

namespace tamrel::tmet {
namespace {

using namespace ui;

// clang-format off
const DialogTemplate kSuiteDialog{"Suite Components", Column{
    Row{Column{Label{"Availa&ble:"}, ListBox{kAvailableList}.sorted().multiple().lines(12).width(28)},
        Column{Stretch{},
               Button{kAddComponentButton, "&Add ->"}, Button{kDeleteComponentButton, "&Delete"},
               Button{kClearComponentsButton, "&Clear All"}, Button{kNewComponentButton, "&New..."},
               Stretch{}},
        Column{Label{"S&elected:"}, ListBox{kSelectedList}.sorted().multiple().lines(12).width(28)}},
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

/// The value of a list's item is its place in the list's vector.
class SuiteDialog : public MeterDialog {
public:
    SuiteDialog(std::string database, std::vector<SUITE_REC> components)
        : MeterDialog(kHelpSuiteComponents, kSuiteDialog),
          database_(std::move(database)),
          selected_(std::move(components)) {}

    const std::vector<SUITE_REC>& selected() const { return selected_; }

private:
    void onInit() override {
        readAvailable();
        fill(kSelectedList, selected_);
        onChange(0);
    }

    void onChange(int) override {
        enable(kAddComponentButton, list(kAvailableList).selection() != ListControl::kNone);
        enable(kDeleteComponentButton, list(kSelectedList).selection() != ListControl::kNone);
        enable(kClearComponentsButton, !selected_.empty());
    }

    void onDoubleClick(int id) override {
        // A double click adds the highlighted rows; in the selected list it does nothing.
        if (id == kAvailableList) onClick(kAddComponentButton);
    }

    void onClick(int id) override {
        switch (id) {
        case kAddComponentButton: addHighlighted(); break;
        case kDeleteComponentButton: remove(highlighted(kSelectedList, selected_)); break;
        case kClearComponentsButton: remove(selected_); break;
        case kNewComponentButton:
            if (addLicense(handle(), database_, LicenseKind::kProduct)) readAvailable();
            break;
        }
        // The handlers above change the lists from code, so the buttons are set again after each
        // command.
        onChange(id);
    }

    void fill(int id, const std::vector<SUITE_REC>& components) {
        list(id).clear();
        for (std::size_t place = 0; place < components.size(); ++place)
            addComponentItem(list(id), components[place], static_cast<LPARAM>(place));
    }

    std::vector<SUITE_REC> highlighted(int id, const std::vector<SUITE_REC>& components) const {
        std::vector<SUITE_REC> rows;
        // The boxes sort their items, so a position on the screen is not a place in the vector.
        // The item's data leads back to the right component.
        for (const int index : list(id).selections()) rows.push_back(components[list(id).data(index)]);
        return rows;
    }

    void readAvailable() {
        const WaitCursor wait;
        const auto licenses = allLicenses(LsmFiles(database_));
        // A failed read returns before the vector is cleared, so the list and its indexes stay as
        // they were.
        if (!licenses) return reportFailure(kCannotRead);
        available_.clear();
        // Suites are left out, so a suite cannot be picked as a component of another.
        for (const LICENSE_REC& license : *licenses)
            if (!isSuite(license))
                available_.push_back({{.componentId = license.id, .componentAddress = license.address},
                                      license.publisher,
                                      license.product,
                                      license.version});
        fill(kAvailableList, available_);
        list(kAvailableList).select(0);
    }

    void addHighlighted() {
        // A row that addEntry turns down, such as one already selected, gives a beep, and the rest
        // are still tried.
        for (const SUITE_REC& component : highlighted(kAvailableList, available_))
            if (!addEntry(selected_, component)) MessageBeep();
        fill(kSelectedList, selected_);
    }

    // The rows come by value because Clear All passes selected_ itself. With a reference, the loop
    // would walk the same vector that it is erasing from.
    void remove(std::vector<SUITE_REC> unwanted) {
        for (const SUITE_REC& component : unwanted)
            std::erase_if(selected_, [&](const SUITE_REC& row) { return isSameEntry(row, component); });
        fill(kSelectedList, selected_);
        list(kSelectedList).select(0);
        focus(kSelectedList);
    }

    const std::string database_;
    std::vector<SUITE_REC> available_;
    std::vector<SUITE_REC> selected_;
};

}  // namespace

std::optional<std::vector<SUITE_REC>> runSuiteDialog(HWND owner, const std::string& database,
                                                     std::vector<SUITE_REC> components) {
    SuiteDialog dialog(database, std::move(components));
    return dialog.run(owner) == IDOK ? std::optional(dialog.selected()) : std::nullopt;
}

void addComponentItem(const ListControl& list, const SUITE_REC& component, LPARAM data) {
    list.add(oemToAnsi(productAndVersion(component)), data, Icon::Application);
}

}  // namespace tamrel::tmet
