#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "tafilter/filter.h"
#include "tautil/dates.h"
#include "tefscal/dialogs.h"
#include "velkrnl/international.h"

namespace tamrel {
namespace {

/// Offers the view's fields to the filter editor, under their labels.
class ViewCatalog final : public FieldCatalog {
public:
    explicit ViewCatalog(const TSCAL& view) : view_(view) {}

    std::vector<std::string> categories() const override {
        std::vector<std::string> labels;
        for (const ScaleField& field : view_.fields())
            if (isOffered(field) && std::ranges::count(labels, field.categoryLabel) == 0)
                labels.push_back(field.categoryLabel);
        return labels;
    }

    std::vector<std::string> fields(const std::string& category) const override {
        std::vector<std::string> labels;
        for (const ScaleField& field : view_.fields())
            if (isOffered(field) && field.categoryLabel == category) labels.push_back(field.label);
        return labels;
    }

    std::vector<std::string> values(const std::string& category, const std::string& field) const override {
        return find(category, field).values;
    }

    std::uint16_t operators(const std::string& category, const std::string& field) const override {
        return static_cast<std::uint16_t>(find(category, field).operators);
    }

    std::optional<std::string> example(const std::string& category, const std::string& field) const override {
        const std::string text = find(category, field).example;
        return text.empty() ? std::nullopt : std::optional(text);
    }

    std::optional<std::string> currentValue(const std::string&, const std::string&) const override {
        return {};
    }

    // The record layer reads a text that is no number as 0, and one that is no date as no day: a condition
    // that the user did not mean.
    std::optional<std::string> refusal(const std::string& category, const std::string& field,
                                       const std::string& value) const override {
        const ScaleField found = find(category, field);
        const std::string_view typed = trim(value);
        const auto refused = [&](const char* what) {
            return std::optional(formatText("Value: %s holds %s, and \"%s\" is none.", field, what, value));
        };
        switch (found.type) {
        case kFieldInteger:
        case kFieldSmallInt:
            if (!parseInteger(typed)) return refused("numbers");
            break;
        case kFieldDate:
            if (!TaUtil_ParseDate(typed)) return refused(("dates, as " + Krnl_DatePattern()).c_str());
            break;
        case kFieldTime:
            if (!TaUtil_ParseTime(typed)) return refused("times, as hh:mmAM/PM");
            break;
        case kFieldDateTime:
            if (!Krnl_DateTimeParse(typed))
                return refused(("dates and times, as " + Krnl_DatePattern() + " hh:mmAM/PM").c_str());
            break;
        default: break;
        }
        return std::nullopt;
    }

    /// Restates a program's condition in the words that the editor shows.
    void relabel(QUERYCOND& condition) const {
        const ScaleField field =
            find(std::string(fieldText(condition.category)), std::string(fieldText(condition.field)));
        if (!isOffered(field)) return;
        storeTextCut(condition.category, field.categoryLabel);
        storeTextCut(condition.field, field.label);
    }

private:
    static bool isOffered(const ScaleField& field) { return !field.isHidden && field.operators != 0; }

    ScaleField find(const std::string& category, const std::string& field) const {
        const std::optional<std::size_t> place = view_.findField({field, category});
        return place ? view_.fields()[*place] : ScaleField{};
    }

    const TSCAL& view_;
};

}  // namespace

std::optional<ViewDescription> TScal_GetViewState(HWND owner, const TSCAL& view) {
    const ViewCatalog catalog(view);
    ViewDescription description = view.description();
    QueryConditions& conditions = description.filter.conditions;
    for (QUERYCOND& condition : conditions) {
        catalog.relabel(condition);
        storeTextCut(condition.value, oemToAnsi(fieldText(condition.value)));
    }
    if (!editFilter(owner, catalog, conditions, description.filter.name)) return std::nullopt;
    for (QUERYCOND& condition : conditions)
        storeTextCut(condition.value, ansiToOem(fieldText(condition.value)));
    return description;
}

}  // namespace tamrel
