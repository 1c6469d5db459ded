/*
 * Edits a copy of one table's schedule. The constructor takes the values out, accept() replaces
 * them with what the user entered, and the caller brings them into a schedule with applyTo().
 * Since the result is kept apart from the record, it can be applied to more than one schedule.
 */
#include "dialogs/schedule_dialog.h"

namespace tamrel::tefsite {
namespace {

DialogTemplate scheduleLayout() {
    using namespace ui;
    // clang-format off
    return {"Custom Data Scheduling", Column{
        TimingForm::layout(),
        CheckBox{kSendAllBox, "Send All Data at Next &Schedule Time"},
        Buttons{Ok{}, Cancel{}, Button{kApplyAllButton, "&Apply All"}, Help{kHelpButton}}}};
    // clang-format on
}

Timing timingOf(const SiteSchedule& schedule) {
    return {schedule.SiteSch_Frequencey, schedule.SiteSch_Duration, schedule.SiteSch_StartDate,
            schedule.SiteSch_StartTime};
}

}  // namespace

ScheduleDialog::ScheduleDialog(const SiteSchedule& schedule, bool canSendAll)
    : SiteDialog(kScheduleDialog, scheduleLayout()),
      timing_(timingOf(schedule)),
      sendsAll_(schedule.SiteSch_ForceUpdate != 0),
      canSendAll_(canSendAll) {}

void ScheduleDialog::onInit() {
    form_.show(timing_);
    setChecked(kSendAllBox, sendsAll_);
    // Sets which controls are enabled to suit the frequency just shown.
    onChange(kFrequencyCombo);
}

void ScheduleDialog::onChange(int id) {
    if (id == kIntervalEdit) form_.keepIntervalInShape();
    // Only a custom frequency has an interval of its own, and one of Never has no next time at
    // which to send all data.
    enable({kIntervalLabel, kIntervalEdit, kIntervalHint}, form_.frequency() == kSiteCustom);
    enable(kSendAllBox, canSendAll_ && form_.frequency() != kSiteNever);
}

void ScheduleDialog::onClick(int id) {
    if (id == kApplyAllButton) accept(id);
}

void ScheduleDialog::accept(int result) {
    const std::optional<Timing> timing = form_.take();
    // take() has already told the user what is wrong; the dialog stays open with the old values
    // kept.
    if (!timing) return;
    timing_ = *timing;
    sendsAll_ = isChecked(kSendAllBox);
    end(result);
}

bool ScheduleDialog::applyTo(SiteSchedule& schedule) const {
    // Any nonzero SiteSch_ForceUpdate counts as set, so a 2 with the box still checked is no
    // change. A schedule without a valid date does change, because the form filled in the current
    // one.
    if (timingOf(schedule) == timing_ && (schedule.SiteSch_ForceUpdate != 0) == sendsAll_) return false;
    schedule.SiteSch_Frequencey = timing_.frequency;
    schedule.SiteSch_Duration = timing_.interval;
    schedule.SiteSch_StartDate = timing_.startDate;
    schedule.SiteSch_StartTime = timing_.startTime;
    schedule.SiteSch_ForceUpdate = sendsAll_;
    return true;
}

}  // namespace tamrel::tefsite
