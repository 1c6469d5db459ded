#include "detail_dialogs.h"

#include "field_format.h"
#include "module.h"

namespace tamrel::tmet {
namespace {

using namespace ui;

constexpr int kValueWidth = 40;

struct Line {
    int control;
    const char* label;
    std::string value;
};

class DetailDialog : public MeterDialog {
public:
    DetailDialog(const char* title, HelpContext help, const std::vector<Line>& lines)
        : MeterDialog(help, DialogTemplate{title, Column{formOf(lines), Buttons{Ok{}, Help{}}}}) {}

private:
    static Form formOf(const std::vector<Line>& lines) {
        std::vector<Field> fields;
        for (const Line& line : lines)
            fields.emplace_back(line.label, Value{line.control, line.value}.width(kValueWidth));
        return Form(fields);
    }
};

}  // namespace

void showLogEntry(HWND owner, const LogRow& entry) {
    DetailDialog("Log Entry", kHelpLogEntry,
                 {{601, "User Name:", oemToAnsi(entry.userName)},
                  {602, "Station Address:", formatValue(kMeterFormatAddress, entry.node)},
                  {603, "Publisher:", entry.publisher.str()},
                  {604, "Product:", entry.product.str()},
                  {605, "Version:", entry.version.str()},
                  {606, "Date:", formatValue(kMeterFormatDate, entry.date)},
                  {607, "Time:", formatValue(kMeterFormatTime, entry.time)},
                  {613, "Duration:", formatValue(kMeterFormatDuration, entry.duration)},
                  {608, "Event:", formatValue(kFormatEvent, entry.event)},
                  {609, "Comment:", oemToAnsi(entry.comment)},
                  {610, "Status:", formatValue(kFormatLogStatus, entry.status)},
                  {611, "Licenses:", formatValue(kMeterFormatLimit, entry.limit)},
                  {612, "Licenses in Use:", formatValue(kFormatNumber, entry.inUse)}})
        .run(owner);
}

void showCurrentUser(HWND owner, const ContextRow& context) {
    DetailDialog("Current User", kHelpCurrentUser,
                 {{701, "User Name:", oemToAnsi(context.userName)},
                  {702, "Station Address:", formatValue(kMeterFormatAddress, context.node)},
                  {703, "Publisher:", context.publisher.str()},
                  {704, "Product:", context.product.str()},
                  {705, "Version:", context.version.str()},
                  {706, "Date:", formatValue(kMeterFormatDate, context.date)},
                  {707, "Time:", formatValue(kMeterFormatTime, context.time)},
                  {708, "Total Time:", formatValue(kMeterFormatElapsed, context.elapsedSince)},
                  {709, "Status:", formatValue(kFormatContextStatus, context.status)},
                  {710, "Use Count:", formatValue(kFormatNumber, context.useCount)}})
        .run(owner);
}

void showLogSummary(HWND owner, const LogSummaryRow& summary) {
    DetailDialog("Log Summary Detail", kHelpLogEntry,
                 {{650, "Publisher:", summary.publisher.str()},
                  {651, "Product:", summary.product.str()},
                  {652, "Version:", summary.version.str()},
                  {653, "Start Date:", formatValue(kMeterFormatDate, summary.startDate)},
                  {654, "Start Time:", formatValue(kMeterFormatTime, summary.startTime)},
                  {659, "End Date:", formatValue(kMeterFormatDate, summary.endDate)},
                  {660, "End Time:", formatValue(kMeterFormatTime, summary.endTime)},
                  {656, "Licenses:", formatValue(kMeterFormatLimit, summary.limit)},
                  {657, "Peak Licenses Used:", formatValue(kFormatNumber, summary.peakInUse)},
                  {655, "Policy:", formatValue(kFormatSummaryPolicy, summary.policy)},
                  {658, "Interval:", formatValue(kFormatInterval, summary.interval)}})
        .run(owner);
}

}  // namespace tamrel::tmet
