/*
 * Runs the two dialogs that ask what to show from a usage log, and turns the answers into a
 * LogQuery or ChartOptions. For the log, LogOptions is the state in between: it is filled from the
 * last confirmed choice or from the extent of the whole log, shown in the controls, read back on
 * OK and translated into query conditions, with the product first, then events, then times. Both
 * dialogs leave their result empty unless OK passes its checks, so the callers read that result
 * and not the outcome of run().
 */
#include "log_options.h"

#include <array>

#include "base/format.h"
#include "license_entries.h"
#include "meter_window.h"
#include "tautil/dates.h"
#include "tautil/edit_format.h"
#include "velkrnl/international.h"

namespace tamrel::tmet {
namespace {

using namespace ui;

// clang-format off
const DialogTemplate kLogOptionsDialog{"Log Options", Column{
    Form{{"&Product:", ComboBox{kProductCombo}.width(32)}},
    Separator{},
    CheckBox{kTimeRangeBox, "Query on Time Range"},
    Form{{"&From:", Row{Edit{kStartDateEdit}.width(11), Edit{kStartTimeEdit}.width(12), Stretch{}}},
         {"&To:", Row{Edit{kEndDateEdit}.width(11), Edit{kEndTimeEdit}.width(12), Stretch{}}}}.indented(),
    Separator{},
    CheckBox{kSpecificEventsBox, "Query on Specific Events"},
    Grid{Row{CheckBox{kSuccessfulBox, "&Successful"}, CheckBox{kDeniedBox, "&Denied Accesses"}},
         Row{CheckBox{kOverflowsBox, "License &Overflows"}, CheckBox{kErrorsBox, "&Errors"}}}.indented(),
    Buttons{Button{kResetButton, "&Reset"}, Ok{}, Cancel{}, Help{}}}};

// The order of the chart types matters: onOk() turns the selected index into a SummaryChartType by
// adding 1.
const DialogTemplate kChartOptionsDialog{"Log Summary Options", Column{
    Form{{"&Start Date:", Edit{kStartDateEdit}.width(11)},
         {"&Chart Type:", ComboBox{kChartTypeCombo}.items({
             "Peak concurrent use - by hour", "Peak concurrent use - by day",
             "Peak concurrent use - by week", "Peak concurrent use - by month"})}},
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

constexpr TimeOfDay kEndOfDay{23, 59, 59};

struct EventKind {
    int box;
    std::vector<LsStatus> statuses;
};

// The position of a kind here is its index in LogOptions::events, so the defaults there must match
// in number.
const EventKind kEventKinds[] = {
    {kSuccessfulBox, {kLsSuccess}},
    {kOverflowsBox, {kLsOverflow}},
    {kDeniedBox,
     {kLsInsufficientUnits, kLsLicenseTerminated, kLsNotAuthorized, kLsNoLicensesAvailable, kLsNoMoreRecords,
      kLsLicenseExpired, kLsQueued}},
    {kErrorsBox,
     {kLsNotMetered, kLsNotImplemented, kLsSystemFailure, kLsNoLicenseInUse, kLsUnknownPolicy, kLsReserved,
      kLsBadHandle, kLsResourcesUnavailable, kLsNetworkUnavailable, kLsTextUnavailable, kLsUnknownStatus,
      kLsBadIndex, kLsBufferTooSmall, kLsRequestNotUnique}},
};

// By default nothing is limited, but the four kinds are ticked for when the user turns that limit
// on.
struct LogOptions {
    Timestamp start;
    Timestamp end;
    bool limitsTime = false;
    bool limitsEvents = false;
    std::array<bool, std::size(kEventKinds)> events{true, true, true, true};
};

/// The last that were confirmed, for the next dialog.
std::optional<LogOptions> remembered;

}  // namespace

void forgetLogOptions() {
    remembered.reset();
}

namespace {

/// Everything from the log's first entry until tonight.
LogOptions wholeLog(const std::string& log) {
    const CalendarDate today = Timestamp::now().date();
    LOG_REC first;
    const bool hasEntries =
        LSMLOGENTRYFINDFIRST(LsmFiles(log), nullptr, false, &first, nullptr) == kLsSuccess;
    // A log whose first entry cannot be found gives the range of today. The members not named here
    // keep their defaults, so neither limit is on.
    return {hasEntries ? first.when : Timestamp::join(today, {}), Timestamp::join(today, kEndOfDay)};
}

/// One condition for each status, joined by OR and, if there are several, in parentheses.
QueryConditions eventConditions(const LogOptions& options) {
    QueryConditions conditions;
    for (std::size_t kind = 0; kind < options.events.size(); ++kind) {
        if (!options.events[kind]) continue;
        for (const LsStatus status : kEventKinds[kind].statuses) {
            QUERYCOND condition = makeCondition({"Status7", kLogWindow.table}, kQueryEqual, "");
            // The first is joined by AND to what the caller's list already holds, the others by OR
            // to the one before.
            condition.connector = conditions.empty() ? kQueryAnd : kQueryOr;
            // The status is compared as a number, so the text above stays empty.
            condition.number = static_cast<std::int32_t>(status);
            conditions.push_back(condition);
        }
    }
    // With Successful and Overflows ticked this gives AND (success OR overflow). Without the
    // parentheses the OR could let in overflows of other products.
    if (conditions.size() > 1) conditions.front().opens = conditions.back().closes = 1;
    return conditions;
}

QueryConditions conditionsFor(const LICENSE_REC& license, const LogOptions& options) {
    QueryConditions conditions = kLogWindow.onProduct("Product7", license);
    if (options.limitsEvents) std::ranges::copy(eventConditions(options), std::back_inserter(conditions));
    const auto limitTime = [&](QueryOperator operation, Timestamp moment) {
        if (options.limitsTime && moment.date().isSet())
            conditions.push_back(
                makeCondition({"Date_Time7", kLogWindow.table}, operation, TaUtil_FormatDateTime(moment)));
    };
    limitTime(kQueryGreaterOrEqual, options.start);
    limitTime(kQueryLessOrEqual, options.end);
    return conditions;
}

/// The product list has " [All Products]" first, and then `licenses_` in their order.
class LogOptionsDialog : public MeterDialog {
public:
    LogOptionsDialog(std::string log, std::vector<LICENSE_REC> licenses, const MeterRecordId& preselected)
        : MeterDialog(kHelpLogOptions, kLogOptionsDialog),
          log_(std::move(log)),
          licenses_(std::move(licenses)),
          preselected_(preselected) {}

    // Stays empty until onOk() has accepted the input.
    std::optional<LogQuery> query;

private:
    void onInit() override {
        for (const int id : {kStartDateEdit, kEndDateEdit}) TaUtil_SetEditFormat(handle(), id, kEditDate);
        for (const int id : {kStartTimeEdit, kEndTimeEdit}) TaUtil_SetEditFormat(handle(), id, kEditTime);
        const ListControl products = list(kProductCombo);
        // Selected at once, so that it remains the choice if no licence matches the preselected
        // ID.
        products.select(products.add(" [All Products]"));
        // Every product is added; the test after the semicolon decides only about the selection.
        // onOk() maps an index back to licenses_, so the list must keep this order.
        for (const LICENSE_REC& license : licenses_)
            if (const int index = products.add(productAndVersion(license)); license.id == preselected_)
                products.select(index);
        showOptions(remembered ? *remembered : wholeLog(log_));
    }

    void onClick(int id) override {
        if (id == kResetButton) showOptions(wholeLog(log_));
    }

    // The control's ID is ignored, so showOptions() can call this too after setting the boxes.
    void onChange(int) override {
        enable({kStartDateEdit, kStartTimeEdit, kEndDateEdit, kEndTimeEdit}, isChecked(kTimeRangeBox));
        for (const EventKind& kind : kEventKinds) enable(kind.box, isChecked(kSpecificEventsBox));
    }

    // Refused input leaves the dialog open and the remembered options untouched, as these are set
    // only after the checks.
    void onOk() override {
        options_.limitsTime = isChecked(kTimeRangeBox);
        if (options_.limitsTime) {
            // A time range that would be replaced or be empty is refused, naming its field.
            const std::optional<Timestamp> start = momentIn(kStartDateEdit, kStartTimeEdit, "From");
            // The end is parsed only if the start was accepted, so one click reports one field at
            // most.
            std::optional<Timestamp> end = start ? momentIn(kEndDateEdit, kEndTimeEdit, "To") : std::nullopt;
            if (!end) return;
            // An end without seconds includes its whole minute: 17:30:00 becomes 17:30:59. This
            // precedes the comparison, so a start at 17:30:20 still lies before such an end.
            if (end->second == 0) end->second = kEndOfDay.second;
            if (*end < *start) return refuse(kEndDateEdit, "To: the end lies before the start.", kCaption);
            options_.start = *start;
            options_.end = *end;
        }
        options_.limitsEvents = isChecked(kSpecificEventsBox);
        for (std::size_t kind = 0; kind < options_.events.size(); ++kind)
            options_.events[kind] = isChecked(kEventKinds[kind].box);
        // The chosen product is not remembered, as the caller preselects one for each dialog. If
        // the time limit is off, the times kept are those that showOptions() was given.
        remembered = options_;

        const int product = list(kProductCombo).selection();
        // Index 0 is the entry for all products, which an empty licence stands for; index 1 is
        // licenses_[0].
        const LICENSE_REC license = product > 0 ? licenses_[product - 1] : LICENSE_REC{};
        query = {license, conditionsFor(license, options_)};
        end(IDOK);
    }

    void showOptions(const LogOptions& options) {
        options_ = options;
        setText(kStartDateEdit, TaUtil_FormatDate(options.start.date()));
        setText(kStartTimeEdit, Krnl_TimeFormat(options.start.time()));
        setText(kEndDateEdit, TaUtil_FormatDate(options.end.date()));
        setText(kEndTimeEdit, Krnl_TimeFormat(options.end.time()));
        setChecked(kTimeRangeBox, options.limitsTime);
        setChecked(kSpecificEventsBox, options.limitsEvents);
        for (std::size_t kind = 0; kind < options.events.size(); ++kind)
            setChecked(kEventKinds[kind].box, options.events[kind]);
        // Brings the enabled state of the fields in line with the boxes just set.
        onChange(0);
    }

    // On bad input it has already told the user, so the caller need only stop. The date is checked
    // before the time.
    std::optional<Timestamp> momentIn(int dateEdit, int timeEdit, std::string_view field) {
        const std::optional<CalendarDate> date = TaUtil_ParseDate(text(dateEdit));
        if (!date) {
            refuse(dateEdit, formatText("%s: Illegal date format. Use %s", field, Krnl_DatePattern()),
                   kCaption);
            return std::nullopt;
        }
        const std::optional<TimeOfDay> time = TaUtil_ParseTime(text(timeEdit));
        if (!time) {
            refuse(timeEdit, formatText("%s: Illegal time format. Use hh:mmAM/PM", field), kCaption);
            return std::nullopt;
        }
        return Timestamp::join(*date, *time);
    }

    // Kept so that Reset can look up the log's extent again.
    const std::string log_;
    const std::vector<LICENSE_REC> licenses_;
    const MeterRecordId preselected_;
    LogOptions options_;
};

class ChartOptionsDialog : public MeterDialog {
public:
    ChartOptionsDialog() : MeterDialog(kHelpLogOptions, kChartOptionsDialog) {}

    std::optional<ChartOptions> options;

private:
    void onInit() override {
        TaUtil_SetEditFormat(handle(), kStartDateEdit, kEditDate);
        setText(kStartDateEdit, TaUtil_FormatDate(today_));
        list(kChartTypeCombo).select(0);
    }

    void onOk() override {
        const std::optional<CalendarDate> start = TaUtil_ParseDate(text(kStartDateEdit));
        if (!start)
            return refuse(kStartDateEdit, "Start Date: Illegal date format. Use " + Krnl_DatePattern(),
                          kCaption);
        const ListControl types = list(kChartTypeCombo);
        // Index 2, by week, becomes the value 3. The selected text serves as the chart's heading.
        options = {*start, static_cast<SummaryChartType>(types.selection() + 1), types.selectedText()};
        end(IDOK);
    }

    const CalendarDate today_ = Timestamp::now().date();
};

/// With their names in ANSI, in the order of those.
std::vector<LICENSE_REC> productsOf(const std::string& database) {
    if (database.empty()) return {};
    // A database that cannot be read is treated like none: the dialog then offers just the entry
    // for all products.
    auto licenses = allLicenses(LsmFiles(database)).value_or(std::vector<LICENSE_REC>{});
    for (LICENSE_REC& license : licenses) {
        license.product.assignCut(oemToAnsi(license.product));
        license.version.assignCut(oemToAnsi(license.version));
    }
    // Sorts by the text that the list shows, so the names must be converted before this.
    std::ranges::sort(licenses, LessIgnoringCase{}, productAndVersion<LICENSE_REC>);
    return licenses;
}

}  // namespace

std::optional<LogQuery> askLogOptions(HWND owner, const std::string& log, const std::string& licenseDatabase,
                                      const MeterRecordId& preselected) {
    LogOptionsDialog dialog(log, productsOf(licenseDatabase), preselected);
    dialog.run(owner);
    return dialog.query;
}

std::optional<ChartOptions> askChartOptions(HWND owner) {
    ChartOptionsDialog dialog;
    dialog.run(owner);
    return dialog.options;
}

}  // namespace tamrel::tmet
