/*
 * Runs the dialog in which a user builds a filter from conditions. Choices flow downwards: the
 * category fills the fields, and the field fills the operators, values and example.
 * conditionInInputs makes a condition from the inputs, and showInInputs does the reverse. The
 * filter's conditions are the master copy, and showConditions rebuilds the list from them after a
 * change, so a position in the list is also an index into them.
 */
#include "filter_editor.h"

#include "base/format.h"
#include "base/text.h"
#include "condition_list.h"
#include "condition_text.h"
#include "filter_file.h"
#include "tafilter/tafilter.h"
#include "velutil/help.h"
#include "window/choosers.h"
#include "window/drawing.h"
#include "window/input.h"

namespace tamrel::tafilter {
namespace {

using namespace ui;

constexpr const char* kTitle = "Filter Definition";
// Leaves room for the terminating zero.
constexpr int kMaxValueLength = sizeof(QUERYCOND::value) - 1;
constexpr int kLineIndent = 4;

// clang-format off
const DialogTemplate kEditorDialog{kTitle, Column{
    Row{Column{Label{"&Categories:"}, ComboBox{kCategoryCombo},
               Label{"&Fields:"}, ListBox{kFieldList}.lines(6).width(28)}.stretch(),
        Column{Label{"O&perator:"}, ComboBox{kOperatorCombo},
               Label{"&Value:"}, ComboBox{kValueCombo}.editable().limit(kMaxValueLength).width(28),
               Value{kExampleText},
               Row{RadioButton{kAndButton, "A&ND"}.checked(), RadioButton{kOrButton, "&OR"}, Stretch{}},
               Stretch{}}.stretch()},
    Row{Value{kPreviewText}.stretch(), Button{kAddButton, "&Add"}.asDefault()},
    Separator{},
    Label{"Descr&iption:"},
    Row{ListBox{kConditionList}.ownerDrawn().multiple().lines(7),
        Buttons{Button{kReplaceButton, "&Replace"}, Button{kDeleteButton, "&Delete"},
                Button{kClearButton, "Cl&ear All"}, Button{kGroupButton, "&Group"}}}.stretch(),
    CheckBox{kShowCategoriesBox, "Sho&w Categories"},
    Buttons{Button{kLoadButton, "&Load..."}, Button{kSaveButton, "&Save..."},
            Ok{kOkButton}, Cancel{}, Help{kHelpButton}}}};
// clang-format on

/// Kept from one dialog to the next.
bool showCategories = false;

FileChooser filterChooser(std::string title) {
    return {.title = std::move(title),
            .types = {{"Filter Files (*.flt)", "*.flt"}, {"All Files (*.*)", "*.*"}},
            .defaultExtension = "flt"};
}

}  // namespace

FilterEditor::FilterEditor(const FieldCatalog& catalog, Filter filter, std::uint16_t helpContext)
    : ProcedureDialog(kEditorDialog, QUERYDISPLAYPROC),
      catalog_(catalog),
      filter_(std::move(filter)),
      helpContext_(helpContext) {
    // The texts are fixed-size fields that may be full. The rest of the editor reads them as C
    // strings, so they are terminated before anything uses them.
    for (QUERYCOND& condition : filter_.conditions) condition = withTerminatedTexts(condition);
}

void FilterEditor::onInit() {
    fill(kCategoryCombo, catalog_.categories());
    fillFields();
    // Set before the lines are made, so that box and lines agree from the start.
    setChecked(kShowCategoriesBox, showCategories);
    showConditions({});
    // Makes the Delete key in the list work like the Delete button. Returning 0 ends the handling
    // of the key, while nullopt lets any other message through to the list.
    SubclassWindow(item(kConditionList), [this](const MSG& message) -> std::optional<LRESULT> {
        if (message.message != WM_KEYDOWN || message.wParam != VK_DELETE) return std::nullopt;
        removeSelected();
        return 0;
    });
}

void FilterEditor::onActivate() {
    // A context of zero means that the caller has no topic of its own; onHelp then falls back on
    // the general help.
    if (helpContext_ != 0) Util_HelpSetContext(helpContext_);
}

void FilterEditor::onHelp() {
    if (helpContext_ == 0) return Dialog::onHelp();
    Util_HelpShowTopic(handle(), helpContext_);
}

void FilterEditor::onClick(int id) {
    switch (id) {
    case kAddButton: return add();
    case kReplaceButton: return replace();
    case kDeleteButton: return removeSelected();
    case kClearButton: return clear();
    case kGroupButton: return groupSelected();
    case kLoadButton: return load();
    case kSaveButton: return save();
    }
}

void FilterEditor::onChange(int id) {
    const ListControl conditions = list(kConditionList);
    switch (id) {
    case kCategoryCombo: fillFields(); break;
    case kFieldList: fillOperatorsAndValues(); break;
    case kShowCategoriesBox:
        showCategories = isChecked(id);
        // The category is part of each line's text, so the lines must be made again. The selection
        // is passed along because clearing the list loses it.
        showConditions(conditions.selections());
        break;
    case kConditionList:
        updateButtons();
        if (conditions.selection() != ListControl::kNone)
            showInInputs(filter_.conditions[conditions.selection()]);
        break;
    }
    updatePreview();
}

// The current value is asked for only when the user opens the value list. Other commands go to the
// base class.
bool FilterEditor::onCommand(int id, int code) {
    if (id != kValueCombo || code != CBN_DROPDOWN) return Dialog::onCommand(id, code);
    offerCurrentValue();
    return true;
}

void FilterEditor::onDrawItem(const DRAWITEMSTRUCT& item) {
    // Windows sends an item of -1 for an empty list that has the focus.
    if (item.itemID < 0 || item.itemID >= std::ssize(filter_.conditions)) return;
    Canvas& canvas = *item.hDC;
    const Canvas::Saved saved(canvas);
    const Font plain = canvas.font();
    Point at{item.rcItem.left + kLineIndent,
             item.rcItem.top + (item.rcItem.height() - plain.metrics().height) / 2};
    for (const TextRun& run :
         describeCondition(filter_.conditions[item.itemID], item.itemID == 0, showCategories)) {
        canvas.setFont(run.bold ? plain.bold() : plain);
        // Each run begins where the last one ended. The width is that of the font just set, as
        // bold text is wider.
        at.x += canvas.textOut(at, run.text).cx;
    }
}

void FilterEditor::fill(int id, const std::vector<std::string>& texts) {
    list(id).clear();
    for (const std::string& text : texts) list(id).add(text);
    // Selecting fails when there are no texts. The value box is editable and could still show the
    // previous field's value, so it is emptied.
    if (!list(id).select(0) && id == kValueCombo) setText(id, "");
}

void FilterEditor::fillFields() {
    fill(kFieldList, catalog_.fields(list(kCategoryCombo).selectedText()));
    fillOperatorsAndValues();
}

void FilterEditor::fillOperatorsAndValues() {
    const std::string category = list(kCategoryCombo).selectedText(), field = list(kFieldList).selectedText();
    const ListControl operators = list(kOperatorCombo);
    const std::uint16_t allowed = catalog_.operators(category, field);
    operators.clear();
    // Each operator is one bit. Shifting the highest of the 16 bits gives 0, which ends the loop.
    // The bit is stored with its line, where conditionInInputs reads it back.
    for (std::uint16_t bit = 1; bit != 0; bit <<= 1)
        if ((allowed & bit) && !operatorText(bit).empty()) operators.add(operatorText(bit), bit);
    operators.select(0);

    fill(kValueCombo, catalog_.values(category, field));
    const std::optional<std::string> example = catalog_.example(category, field);
    setText(kExampleText, example ? formatText("(e.g. %s)", *example) : "");
}

// Offers the current value alone, in place of the catalog's usual values. If the catalog has none,
// the list stays as it is.
void FilterEditor::offerCurrentValue() {
    if (const auto value =
            catalog_.currentValue(list(kCategoryCombo).selectedText(), list(kFieldList).selectedText()))
        fill(kValueCombo, {*value});
    updatePreview();
}

// Goes from the category down, because filling a list resets those below it. The fill methods are
// called directly, since Windows sends no notification for a selection made by code.
void FilterEditor::showInInputs(const QUERYCOND& condition) {
    setChecked(condition.connector == kQueryOr ? kOrButton : kAndButton);
    list(kCategoryCombo).select(list(kCategoryCombo).find(condition.category));
    fillFields();
    list(kFieldList).select(list(kFieldList).find(condition.field));
    fillOperatorsAndValues();
    list(kOperatorCombo).selectData(condition.operation);
    list(kValueCombo).select(list(kValueCombo).find(condition.value));
    // The value may not be among those offered, so it is also set as text. This comes after the
    // selection, which would replace the text.
    setText(kValueCombo, condition.value);
}

// The parentheses are no part of the inputs; replaceCondition keeps those of the old condition.
// Without a chosen operator the result uses kQueryEqual, and texts too long for their fields are
// cut.
QUERYCOND FilterEditor::conditionInInputs() const {
    QUERYCOND condition{
        .connector = isChecked(kAndButton) ? kQueryAnd : kQueryOr,
        .operation = static_cast<std::uint16_t>(list(kOperatorCombo).selectedData().value_or(kQueryEqual))};
    storeTextCut(condition.category, list(kCategoryCombo).selectedText());
    storeTextCut(condition.field, list(kFieldList).selectedText());
    storeTextCut(condition.value, text(kValueCombo));
    return condition;
}

// True when a field is chosen and the catalog has no objection to the value. Otherwise the user
// has already been told, and the caller just stops.
bool FilterEditor::requireField() {
    if (list(kFieldList).selection() == ListControl::kNone) {
        MessageBeep();
        focus(kFieldList);
        return false;
    }
    const std::optional<std::string> refusal = catalog_.refusal(
        list(kCategoryCombo).selectedText(), list(kFieldList).selectedText(), text(kValueCombo));
    if (!refusal) return true;
    refuse(kValueCombo, *refusal);
    return false;
}

void FilterEditor::updatePreview() {
    const bool hasField = list(kFieldList).selection() != ListControl::kNone;
    // The preview shows the condition as Add would append it, so it goes without a connector only
    // while the filter is empty.
    setText(kPreviewText, hasField
                              ? previewText(conditionInInputs(), filter_.conditions.empty(), showCategories)
                              : "[<Category>:]<Field> <Operator> <Value>");
}

void FilterEditor::add() {
    if (filter_.conditions.size() >= kMaxQueryConditions) return MessageBeep();
    if (!requireField()) return;
    filter_.conditions.push_back(conditionInInputs());
    // Selecting scrolls it into view.
    edited({static_cast<int>(filter_.conditions.size()) - 1});
    // The new line was selected only for scrolling. Clearing the selection by code sends no
    // notification, so the buttons are updated by hand.
    list(kConditionList).select(ListControl::kNone);
    updateButtons();
}

void FilterEditor::replace() {
    const std::vector<int> selection = list(kConditionList).selections();
    if (selection.size() != 1) return MessageBeep();
    if (!requireField()) return;
    replaceCondition(filter_.conditions[selection.front()], conditionInInputs());
    edited(selection);
    // Must follow edited(), which fills the preview again through showConditions.
    setText(kPreviewText, "");
}

void FilterEditor::removeSelected() {
    // A single condition needs no selection: position 0 is taken.
    const std::vector<int> selection =
        filter_.conditions.size() == 1 ? std::vector{0} : list(kConditionList).selections();
    if (selection.empty()) return;
    removeConditions(filter_.conditions, selection);
    edited({});
}

void FilterEditor::groupSelected() {
    const std::vector<int> selection = list(kConditionList).selections();
    group(filter_.conditions, selection);
    // Grouping changes counts but no positions, so the same lines can be selected again.
    edited(selection);
}

void FilterEditor::clear() {
    filter_.conditions.clear();
    edited({});
    focus(kCategoryCombo);
}

void FilterEditor::load() {
    // Asks only when there are conditions to lose. Any answer but Yes keeps them.
    if (!filter_.conditions.empty()) {
        MessageBeep();
        if (MessageBox(handle(), "About to Load New Filter Definition, Are You Sure?", "Warning",
                       MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return;
    }
    const std::optional<FileChoice> file = GetOpenFileName(handle(), filterChooser("Load Filter"));
    // Zero means success. After a cancel or a failed load the name and the list stay as they are.
    if (!file || QUERYLOADFILE(file->path().c_str(), &filter_.conditions, nullptr) != 0) return;
    nameAfter(file->path());
    showConditions({});
}

void FilterEditor::save() {
    const std::optional<FileChoice> file = GetSaveFileName(handle(), filterChooser("Save Filter As"));
    // The filter takes the file's name only once it has been saved under it.
    if (file && QUERYSAVEFILE(file->path().c_str(), &filter_.conditions) == 0) nameAfter(file->path());
}

void FilterEditor::edited(const std::vector<int>& selection) {
    // The conditions no longer match the file that gave the name; nameAfter sets a new one on the
    // next load or save.
    filter_.name = "UNNAMED";
    showConditions(selection);
}

void FilterEditor::nameAfter(const std::string& path) {
    filter_.name = filterNameOf(path);
    setTitle(formatText("%s - %s", kTitle, filter_.name));
}

void FilterEditor::showConditions(const std::vector<int>& selection) {
    const ListControl lines = list(kConditionList);
    lines.clear();
    // The lines are drawn by onDrawItem; their texts serve screen readers and searching by keys.
    for (const QUERYCOND& condition : filter_.conditions) {
        std::string line;
        // The count is zero only while the first line is being made, because each line is added
        // after its text is complete.
        for (const TextRun& run : describeCondition(condition, lines.count() == 0, showCategories))
            line += run.text;
        lines.add(line);
    }
    // Brings the first one into view; the loop then marks all of them.
    if (!selection.empty()) lines.select(selection.front());
    for (const int position : selection) lines.setSelected(position, true);
    updateButtons();
    updatePreview();
}

void FilterEditor::updateButtons() {
    const std::vector<int> selection = list(kConditionList).selections();
    const bool hasConditions = !filter_.conditions.empty();
    // The first condition has nothing to be joined to, so AND and OR wait until there is one.
    enable({kAndButton, kOrButton, kDeleteButton, kClearButton, kSaveButton}, hasConditions);
    enable(kReplaceButton, selection.size() == 1);
    // Uses the same test as group(), so the button is enabled just when grouping would have an
    // effect.
    enable(kGroupButton, canGroup(filter_.conditions, selection));
    // Enter adds the first condition to an empty filter and confirms the dialog after that.
    setDefaultButton(hasConditions ? kOkButton : kAddButton);
}

}  // namespace tamrel::tafilter
