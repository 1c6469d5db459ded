// The fields of a schedule, which the Connect page and the dialog of a table's schedule share.
#pragma once

#include <cstdint>
#include <optional>

#include "tefsite/records.h"
#include "window/dialog.h"

namespace tamrel::tefsite {

struct Timing {
    std::uint16_t frequency = kSiteCustom;
    Duration interval;
    CalendarDate startDate;
    TimeOfDay startTime;

    friend bool operator==(const Timing&, const Timing&) = default;
};

class TimingForm {
public:
    static ui::Node layout();

    explicit TimingForm(Dialog& dialog) : dialog_(dialog) {}

    /// A timing without a date is shown as starting now.
    void show(const Timing& timing);
    /// Takes out of the interval what does not fit "hh:mm".
    void keepIntervalInShape();

    SiteFrequency frequency() const;
    /// Nothing when the date or the time is not valid. take() then says so.
    std::optional<Timing> read() const;
    std::optional<Timing> take();

private:
    Dialog& dialog_;
    Timing shown_;
};

}  // namespace tamrel::tefsite
