#pragma once

#include "dialogs/site_dialog.h"
#include "dialogs/timing_form.h"

namespace tamrel::tefsite {

/// Edits a table's schedule. It ends with IDOK, kApplyAllButton or IDCANCEL.
class ScheduleDialog : public SiteDialog {
public:
    ScheduleDialog(const SiteSchedule& schedule, bool canSendAll);

    /// Gives a schedule what the user entered; answers whether that changed it.
    bool applyTo(SiteSchedule& schedule) const;

private:
    void onInit() override;
    void onChange(int id) override;
    void onClick(int id) override;
    void onOk() override { accept(IDOK); }
    void accept(int result);

    TimingForm form_{*this};
    Timing timing_;
    bool sendsAll_;
    bool canSendAll_;
};

}  // namespace tamrel::tefsite
