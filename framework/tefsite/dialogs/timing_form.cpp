/*
 * Shows a schedule's frequency, interval and start in a dialog's fields and reads them back.
 * show() must run before read(), because it remembers the start time to which the text is compared
 * later. read() only reports that something is invalid, while take() also tells the user and moves
 * the focus. The dialog passes changes of the interval on to keepIntervalInShape(), which leaves
 * digits and a colon for the parser.
 */
#include "dialogs/timing_form.h"

#include "base/format.h"
#include "editing/controls.h"
#include "tautil/dates.h"
#include "velkrnl/international.h"

namespace tamrel::tefsite {
namespace {

constexpr std::size_t kColonPlace = 2;
constexpr int kIntervalLength = 5;

// "08:30" gives 8 hours and 30 minutes. Without a colon the number is hours, so "5" gives 5 hours
// and no minutes.
Duration intervalOf(std::string_view text) {
    const std::size_t colon = text.find(':');
    const int minutes = colon == std::string_view::npos ? 0 : leadingInteger(text.substr(colon + 1));
    return {.days = 0,
            .hours = static_cast<std::uint8_t>(leadingInteger(text)),
            .minutes = static_cast<std::uint8_t>(minutes)};
}

std::string timeText(TimeOfDay time) {
    return Krnl_TimeFormat(time, false);
}

}  // namespace

// The place of a frequency in this list is its stored value, as show() and frequency() use it
// directly, so the items must keep the order of SiteFrequency.
ui::Node TimingForm::layout() {
    using namespace ui;
    // clang-format off
    return Form{
        {"&Frequency:", Row{ComboBox{kFrequencyCombo}.items({"Custom", "Hourly", "Daily", "Weekly", "Biweekly",
                                                             "Monthly", "Bimonthly", "Never"}),
                            Label{kIntervalLabel, "&Interval:"}, Edit{kIntervalEdit}.limit(kIntervalLength),
                            Label{kIntervalHint, "(hh:mm)"}, Stretch{}}},
        {"Start &Date:", Edit{kStartDateEdit}.limit(12)},
        {"Start Ti&me:", Edit{kStartTimeEdit}.limit(12)}};
    // clang-format on
}

void TimingForm::show(const Timing& timing) {
    shown_ = timing;
    // Date and time are replaced together, because a time means nothing without its date. The
    // interval and the frequency stay as given.
    if (!timing.startDate.isValid()) {
        shown_.startDate = Timestamp::now().date();
        shown_.startTime = Timestamp::now().time();
    }
    // A stored frequency that has no line is shown as Custom.
    if (!dialog_.list(kFrequencyCombo).select(timing.frequency))
        dialog_.list(kFrequencyCombo).select(kSiteCustom);
    dialog_.setText(kIntervalEdit, formatText("%02d:%02d", timing.interval.hours, timing.interval.minutes));
    dialog_.setText(kStartDateEdit, TaUtil_FormatDate(shown_.startDate));
    dialog_.setText(kStartTimeEdit, timeText(shown_.startTime));
}

void TimingForm::keepIntervalInShape() {
    const std::string text = dialog_.text(kIntervalEdit);
    // Counts the leading characters that fit, with a colon at place 2 and digits elsewhere. "12a5"
    // is cut to "12" and "1:30" to "1", since its colon comes too early.
    std::size_t good = 0;
    while (good < text.size() && (good == kColonPlace ? text[good] == ':' : isDigit(text[good]))) ++good;
    if (good == text.size()) return;
    dialog_.setText(kIntervalEdit, text.substr(0, good));
    // Setting the text can move the caret, so it is put back at the end for the user to type on.
    dialog_.edit(kIntervalEdit).setCaret(static_cast<int>(good));
}

SiteFrequency TimingForm::frequency() const {
    return static_cast<SiteFrequency>(dialog_.list(kFrequencyCombo).selection());
}

std::optional<Timing> TimingForm::read() const {
    // If the text is still what show() put there, the remembered time is returned with its
    // seconds: 08:15:42 stays so and is not cut to 08:15:00. Otherwise ScheduleDialog::applyTo()
    // would see a change that nobody made.
    const std::string time = dialog_.text(kStartTimeEdit);
    const std::optional<CalendarDate> startDate = TaUtil_ParseDate(dialog_.text(kStartDateEdit));
    // The seconds are not shown, and losing them is no change.
    const std::optional<TimeOfDay> startTime =
        time == timeText(shown_.startTime) ? shown_.startTime : TaUtil_ParseTime(time);
    if (!startDate || !startTime) return std::nullopt;
    return Timing{frequency(), intervalOf(dialog_.text(kIntervalEdit)), *startDate, *startTime};
}

std::optional<Timing> TimingForm::take() {
    if (const std::optional<Timing> timing = read()) return timing;
    // The date is parsed again to find out which field failed. If both are wrong, the date is
    // reported first.
    const bool isDateWrong = !TaUtil_ParseDate(dialog_.text(kStartDateEdit));
    // The date is asked for in the order in which it is shown and read.
    const std::string message = isDateWrong ? "Illegal date format. Use " + Krnl_DatePattern()
                                            : std::string("Illegal time format. Use hh:mmAM/PM");
    MessageBox(dialog_.handle(), message, "", MB_ICONEXCLAMATION);
    dialog_.focus(isDateWrong ? kStartDateEdit : kStartTimeEdit);
    return std::nullopt;
}

}  // namespace tamrel::tefsite
