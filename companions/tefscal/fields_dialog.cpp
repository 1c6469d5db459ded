/*
 * Lets the user pick and order a view's columns in two lists. The dialog works on its own copy of
 * the column numbers; each button changes that copy, after which both lists are rebuilt from it
 * and the buttons are enabled to suit the new selection. The caller receives the copy when OK is
 * pressed, and the view itself is not touched.
 */
#include <algorithm>

#include "tefscal/dialogs.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

using namespace ui;

const DialogTemplate kFieldsDialog{
    "Fields",
    Column{
        Row{Column{Label{"A&vailable fields:"}, ListBox{kAvailableFieldsList}.multiple().lines(14).width(32)},
            Column{Stretch{}, Button{kAddFieldButton, "&Add >"}, Button{kRemoveFieldButton, "< &Remove"},
                   Stretch{}},
            Column{Label{"&Shown, in this order:"}, ListBox{kChosenFieldsList}.lines(14).width(32)},
            Column{Stretch{}, Button{kMoveFieldUpButton, "&Up"}, Button{kMoveFieldDownButton, "&Down"},
                   Stretch{}}},
        Buttons{Ok{}, Cancel{}}}};

class FieldsDialog : public Dialog {
public:
    explicit FieldsDialog(const TSCAL& view)
        : Dialog(kFieldsDialog), fields_(view.fields()), chosen_(view.columns()) {}

    const std::vector<std::size_t>& chosen() const { return chosen_; }

private:
    void onInit() override { fill(0, 0); }
    void onChange(int) override { enableButtons(); }
    void onDoubleClick(int id) override {
        // A double click stands for the button beside the list, so it passes the same check for
        // being enabled.
        onClick(id == kAvailableFieldsList ? kAddFieldButton : kRemoveFieldButton);
    }

    void onClick(int id) override {
        const ListControl available = list(kAvailableFieldsList);
        int place = list(kChosenFieldsList).selection();
        // The code below relies on this check: an enabled button guarantees a selected row, and
        // for moving also a neighbour, so the indexes stay in range.
        if (!isEnabled(id)) return;
        if (id == kAddFieldButton) {
            // A row's data is its field number, which differs from its place once fields are left
            // out: with field 1 of four chosen, row 1 holds field 2.
            for (const int index : available.selections()) chosen_.push_back(available.data(index));
            place = chosenCount() - 1;
        } else if (id == kRemoveFieldButton) {
            chosen_.erase(chosen_.begin() + place);
        } else {
            const int neighbour = place + (id == kMoveFieldUpButton ? -1 : 1);
            std::swap(chosen_[place], chosen_[neighbour]);
            place = neighbour;
        }
        // The selection of the available list is read before fill clears it.
        fill(available.selection(), place);
    }

    // The places are wishes and are cut to the rows that remain. After the last of three columns
    // is removed, place 2 becomes 1; for an empty list the result is -1.
    void fill(int availablePlace, int chosenPlace) {
        const ListControl available = list(kAvailableFieldsList);
        const ListControl chosen = list(kChosenFieldsList);
        available.clear();
        chosen.clear();
        for (std::size_t field = 0; field < fields_.size(); ++field)
            if (!fields_[field].isHidden && std::ranges::count(chosen_, field) == 0)
                available.add(labelOf(field), field);
        // Added in the order of chosen_, so that a row's place is also its index there, as onClick
        // and enableButtons expect.
        for (const std::size_t field : chosen_) chosen.add(labelOf(field));
        available.select(std::min(std::max(availablePlace, 0), available.count() - 1));
        chosen.select(std::min(chosenPlace, chosenCount() - 1));
        enableButtons();
    }

    void enableButtons() {
        const int place = list(kChosenFieldsList).selection();
        const bool hasPlace = place != ListControl::kNone;
        enable(kAddFieldButton, list(kAvailableFieldsList).selection() != ListControl::kNone);
        enable(kRemoveFieldButton, hasPlace);
        enable(kMoveFieldUpButton, place > 0);
        // With three columns chosen, place 1 can move down and place 2 cannot.
        enable(kMoveFieldDownButton, hasPlace && place + 1 < chosenCount());
        // Keeps the answer from being an empty list of columns.
        enable(IDOK, !chosen_.empty());
    }

    std::string labelOf(std::size_t field) const {
        // When the first and last field share a category, as in a view of one table, the labels
        // stand without it.
        const bool hasCategories = fields_.front().category != fields_.back().category;
        return (hasCategories ? fields_[field].categoryLabel + ": " : "") + fields_[field].label;
    }

    int chosenCount() const { return static_cast<int>(chosen_.size()); }

    // Refers to the view's own list, so the view must outlive the dialog.
    const std::vector<ScaleField>& fields_;
    std::vector<std::size_t> chosen_;
};

}  // namespace

std::optional<std::vector<std::size_t>> TScal_SelectFields(HWND owner, const TSCAL& view) {
    FieldsDialog dialog(view);
    if (dialog.run(owner) != IDOK) return std::nullopt;
    // The list is copied out, because the dialog that owns it ends with this call.
    return dialog.chosen();
}

}  // namespace tamrel
