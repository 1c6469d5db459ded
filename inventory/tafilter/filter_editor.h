/*
 * Edits a filter as a list of conditions, one condition at a time. One group of methods deals with
 * the inputs, which stand for a single QUERYCOND, and the other with the list kept in filter_. The
 * caller gets the outcome through filter().
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tafilter/filter.h"
#include "window/procedure_dialog.h"

namespace tamrel::tafilter {

// The ids run on from 100, so kPreviewText is 118, and an entry put in the middle shifts the ids
// after it. Cancel has no entry because it goes by the standard IDCANCEL.
enum EditorControl : int {
    kOkButton = 100,
    kHelpButton,
    kLoadButton,
    kSaveButton,
    kReplaceButton,
    kDeleteButton,
    kClearButton,
    kGroupButton,
    kCategoryCombo,
    kOperatorCombo,
    kValueCombo,
    kFieldList,
    kConditionList,
    kAndButton,
    kOrButton,
    kAddButton,
    kShowCategoriesBox,
    kExampleText,
    kPreviewText,
};

struct Filter {
    QueryConditions conditions;
    std::string name;
};

/// The "Filter Definition" dialog. It works on a copy of the filter.
class FilterEditor : public ProcedureDialog {
public:
    FilterEditor(const FieldCatalog& catalog, Filter filter, std::uint16_t helpContext);

    const Filter& filter() const { return filter_; }

private:
    void onInit() override;
    void onActivate() override;
    void onHelp() override;
    void onClick(int id) override;
    void onChange(int id) override;
    bool onCommand(int id, int code) override;
    void onDrawItem(const DRAWITEMSTRUCT& item) override;

    // The condition that is being edited.
    void fill(int id, const std::vector<std::string>& texts);
    void fillFields();
    void fillOperatorsAndValues();
    void offerCurrentValue();
    void showInInputs(const QUERYCOND& condition);
    QUERYCOND conditionInInputs() const;
    bool requireField();
    void updatePreview();

    // The list.
    void add();
    void replace();
    void removeSelected();
    void groupSelected();
    void clear();
    void load();
    void save();
    void edited(const std::vector<int>& selection);
    void nameAfter(const std::string& path);
    void showConditions(const std::vector<int>& selection);
    void updateButtons();

    // Held by reference, so the catalog must outlive the editor.
    const FieldCatalog& catalog_;
    Filter filter_;
    std::uint16_t helpContext_;
};

}  // namespace tamrel::tafilter
