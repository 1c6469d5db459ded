/*
 * Asks the user for a cell, a search or the view options of a table. A dialog fills its controls
 * from the grid, keeps the answer in a public member that onOk() completes, and leaves the grid
 * unchanged. The askFor functions hand that member over for IDOK and nothing otherwise, and
 * applying it is up to the caller. The Find dialog extends the Goto dialog and shares its cell
 * controls.
 */
#include "dialogs.h"

#include "tefhelp/help.h"
#include "velgui/range_controls.h"
#include "window/dialog.h"

namespace tamrel::velss {
namespace {

using namespace ui;

constexpr std::uint16_t kOptionsHelp = 10020;
constexpr std::uint16_t kFindHelp = 25410;
constexpr std::uint16_t kGotoHelp = 25480;
constexpr int kMostRowsForSpin = 32768;

// CellDialog::onInit() hides one of the two, and onOk() reads the other.
Node columnField() {
    return Row{Spin{kColumnSpin}, ComboBox{kColumnCombo}.width(24)};
}

// Ten digits are enough for the largest int, 2147483647.
Node rowField() {
    return Row{Spin{kRowSpin}, Edit{kRowEdit}.digits().limit(10), Stretch{}};
}

// clang-format off
DialogTemplate gotoDialog() {
    return {"Goto", Column{
        Form{{"&Column:", columnField()},
             {"&Row:", rowField()}},
        Buttons{Ok{}, Cancel{}, Help{}}}};
}

DialogTemplate findDialog(bool isDatabase) {
    return {"Find", Column{
        Form{{"&Find:", Edit{kFindEdit}.limit(kLongestSearchText)}},
        CheckBox{kMatchCaseCheck, "&Match Upper/Lowercase"},
        Group{"Where to Search:", Column{
            RadioButton{kEntireRadio, isDatabase ? "&Entire Database:" : "&Entire Document"},
            RadioButton{kPartialRadio, isDatabase ? "&Partial Database, starting at:"
                                                  : "&Partial Document, starting at:"},
            ui::Grid{Row{RadioButton{kColumnRadio, "&Column:"}, columnField()},
                 Row{RadioButton{kRowRadio, "&Row:"}, rowField()}}}},
        Buttons{Ok{}, Cancel{}, Help{}}}};
}

const DialogTemplate kOptionsDialog{"Table View Options", Column{
    CheckBox{kTopBarCheck, "&Top Status Bar"},
    CheckBox{kRowNumbersCheck, "&Row Numbers"},
    CheckBox{kGridlinesCheck, "&Gridlines"},
    CheckBox{kMarkIndexesCheck, "&Mark Indexed fields with an asterisk "},
    CheckBox{kSpreadsheetCheck, "&Use spreadsheet style selection"},
    Buttons{Ok{}, Cancel{}, Button{kDefaultsButton, "&Defaults"}, Help{}}}};
// clang-format on

class TableDialog : public Dialog {
protected:
    // The grid is kept by reference and has to outlive the dialog. It sits in the base class so
    // that members of the derived classes can take their first values from it.
    TableDialog(DialogTemplate layout, std::uint16_t helpTopic, const Grid& grid)
        : Dialog(std::move(layout)), grid_(grid), helpTopic_(helpTopic) {}

    const Grid& grid_;

private:
    HelpData help() const { return {.file = "TVIEWER.HLP", .window = handle(), .context = helpTopic_}; }
    void onHelp() override { THelp_Command(help(), HelpCommand::kShowContext); }
    void onActivate() override { THelp_Command(help(), HelpCommand::kSetContext); }

    std::uint16_t helpTopic_;
};

/// A dialog with the controls that name a cell.
class CellDialog : public TableDialog {
public:
    CellDialog(DialogTemplate layout, std::uint16_t helpTopic, const Grid& grid)
        : TableDialog(std::move(layout), helpTopic, grid) {}

    CellAddress cell = grid_.display.current;

protected:
    // Fills both controls of a pair whichever is shown: for the column, the combo box in a
    // database and the spin control otherwise.
    void onInit() override {
        std::vector<std::string> headings;
        for (int column = 0; column < grid_.table.columnCount; ++column)
            headings.push_back(grid_.headingOf(column));
        show(isDatabase_ ? kColumnSpin : kColumnCombo, false);
        for (const std::string& heading : headings) list(kColumnCombo).add(heading);
        list(kColumnCombo).select(cell.column);
        RangeControl(item(kColumnSpin)).setTexts(headings);
        RangeControl(item(kColumnSpin)).setValue(cell.column);
        show(hasSpin_ ? kRowEdit : kRowSpin, false);
        setNumber(kRowEdit, cell.row + 1);
        // An empty table still gets a valid range, 1 to 1.
        RangeControl(item(kRowSpin)).setRange(1, std::max(grid_.table.rowCount, 1));
        RangeControl(item(kRowSpin)).setValue(cell.row + 1);
    }

    void onOk() override {
        // Rows are numbered from 1 here and from 0 in the cell. In a table of 50 rows, 50 gives
        // row 49; 51, 0 or an empty field still closes the dialog but keeps the current row.
        const long row = hasSpin_ ? RangeControl(item(kRowSpin)).value() : number(kRowEdit).value_or(0);
        if (row >= 1 && row <= grid_.table.rowCount) cell.row = static_cast<int>(row - 1);
        const int column =
            isDatabase_ ? list(kColumnCombo).selection() : RangeControl(item(kColumnSpin)).value();
        if (column != ListControl::kNone) cell.column = column;
        end(IDOK);
    }

private:
    const bool isDatabase_ = grid_.table.isDatabase;
    // Fixed when the dialog is built, so onOk() reads the control that onInit() showed even if
    // rows arrive meanwhile. 32768 rows still get the spin control, 32769 the edit field.
    const bool hasSpin_ = grid_.table.rowCount <= kMostRowsForSpin;
};

class FindDialog : public CellDialog {
public:
    explicit FindDialog(const Grid& grid) : CellDialog(findDialog(grid.table.isDatabase), kFindHelp, grid) {}

    Search search;

private:
    void onInit() override {
        CellDialog::onInit();
        setText(kFindEdit, grid_.display.searchText);
        setChecked(kMatchCaseCheck, grid_.display.matchesCase);
        setChecked(kPartialRadio + static_cast<int>(grid_.display.scope));
        focus(kFindEdit);
    }

    void onOk() override {
        search = {text(kFindEdit), isChecked(kMatchCaseCheck)};
        // With none of the three checked, the entire table is searched, and scope and start keep
        // their defaults. Otherwise the start is set after the base onOk(), which is what writes
        // the chosen cell.
        const int radio = checkedOf({kPartialRadio, kColumnRadio, kRowRadio});
        CellDialog::onOk();
        if (radio == 0) return;
        search.scope = static_cast<TableScope>(radio - kPartialRadio);
        search.start = cell;
    }
};

struct Option {
    DialogControl box;
    std::uint32_t flag;
    // False for flags that an empty box sets, such as those that hide something.
    bool isSetWhenChecked = false;
};
constexpr Option kOptions[] = {{kTopBarCheck, kViewNoTopBar},
                               {kRowNumbersCheck, kViewNoRowNumbers},
                               {kGridlinesCheck, kViewNoGridlines},
                               {kMarkIndexesCheck, kViewMarkIndexes, true},
                               {kSpreadsheetCheck, kViewWholeRows}};

class OptionsDialog : public TableDialog {
public:
    explicit OptionsDialog(const Grid& grid) : TableDialog(kOptionsDialog, kOptionsHelp, grid) {}

    std::uint32_t flags = grid_.table.fileInfo->allViewFlags();

private:
    void onInit() override {
        show(kTopBarCheck, !grid_.display.hasNoTopBarOption);
        showOptions(flags);
    }

    void showOptions(std::uint32_t shown) {
        // The box is checked when the state of the flag equals isSetWhenChecked: kViewNoGridlines
        // set gives an empty Gridlines box, kViewMarkIndexes set gives a checked one. onOk() turns
        // the same comparison round.
        for (const Option& option : kOptions)
            setChecked(option.box, ((shown & option.flag) != 0) == option.isSetWhenChecked);
    }

    void onClick(int id) override {
        // A click marks the flags as changed by the user, except on Defaults, which takes the mark
        // off again.
        flags |= kViewChangedByUser;
        if (id != kDefaultsButton) return;
        flags &= ~kViewChangedByUser;
        showOptions(grid_.display.defaultViewFlags);
    }

    void onOk() override {
        // The option bits are cleared first, because the loop below can set a bit but not remove
        // one.
        flags &= ~kViewTableOptions;
        for (const Option& option : kOptions)
            if (isChecked(option.box) == option.isSetWhenChecked) flags |= option.flag;
        // The hidden box may have been changed by Defaults, so the flag is set whatever the box
        // says.
        if (grid_.display.hasNoTopBarOption) flags |= kViewNoTopBar;
        end(IDOK);
    }
};

}  // namespace

std::optional<CellAddress> askForCell(const Grid& grid) {
    CellDialog dialog(gotoDialog(), kGotoHelp, grid);
    return dialog.run(grid.window) == IDOK ? std::optional(dialog.cell) : std::nullopt;
}

std::optional<Search> askForSearch(const Grid& grid) {
    FindDialog dialog(grid);
    return dialog.run(grid.window) == IDOK ? std::optional(dialog.search) : std::nullopt;
}

std::optional<std::uint32_t> askForOptions(const Grid& grid) {
    OptionsDialog dialog(grid);
    return dialog.run(grid.window) == IDOK ? std::optional(dialog.flags) : std::nullopt;
}

}  // namespace tamrel::velss
