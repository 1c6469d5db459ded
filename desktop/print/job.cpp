/*
 * Keeps the table of running print jobs and runs the status dialog of each. Starting a job opens
 * its dialog and disables the owner window; finishing it removes the job and enables the owner
 * again. Cancel only sets a flag, which the printing code has to look up through the table.
 */
#include "job.h"

#include <algorithm>
#include <map>

#include "base/format.h"
#include "base/text.h"
#include "errors.h"
#include "velgui/range_controls.h"

namespace tamrel::print {
namespace {

using namespace ui;

constexpr std::size_t kMaxJobs = 25;

std::map<HDC, std::unique_ptr<Job>> jobs;

DialogTemplate statusTemplate() {
    return {"Printing",
            Column{Row{Picture{Icon::Printer}, Form{{"Spooling", Value{kStatusDocument}.bold().width(36)},
                                                    {"to", Value{kStatusDevice}},
                                                    {"connected to", Value{kStatusPort}}}
                                                   .stretch()},
                   FillBar{kStatusProgress}, Buttons{Cancel{}}},
            Icon::Printer};
}

}  // namespace

// "Editor" and "notes" give "Editor - notes". Only a null document becomes "Untitled"; an empty
// one stays empty.
std::string jobTitle(const char* application, const char* document) {
    const std::string_view name = document ? document : kUntitled;
    return textOf(application).empty() ? std::string(name) : formatText("%s - %s", application, name);
}

std::uint16_t Job::start(Order order) {
    const HWND owner = order.owner;
    if (jobs.size() == kMaxJobs) return report(owner, kTptTooManyJobs);
    auto job = std::make_unique<Job>(std::move(order));
    // The dialog must open before the owner is disabled and the job is entered in the table, so a
    // failure here leaves nothing to undo.
    if (job->open(owner) == 0) return report(owner, kTptNoStatusDialog);
    EnableWindow(owner, false);
    const HDC printer = job->order_.printer;
    jobs[printer] = std::move(job);
    return 0;
}

Job* Job::find(HDC printer) {
    const auto found = jobs.find(printer);
    return found == jobs.end() ? nullptr : found->second.get();
}

void Job::finish(HDC printer) {
    // The extracted node keeps the job alive until the function returns, while the search below
    // sees only the others. Of two jobs with one owner, the first to finish leaves the owner
    // disabled. A printer without a job is ignored.
    const auto ended = jobs.extract(printer);
    if (!ended) return;
    const HWND owner = ended.mapped()->order_.owner;
    if (std::ranges::none_of(jobs,
                             [owner](const auto& other) { return other.second->order_.owner == owner; }))
        EnableWindow(owner, true);
}

Job::Job(Order order) : Dialog(statusTemplate()), order_(std::move(order)) {}

void Job::onInit() {
    setTitle(order_.title);
    setText(kStatusDocument, order_.document);
    setText(kStatusDevice, order_.printer->name().device);
    setText(kStatusPort, order_.printer->name().port);
}

// The dialog stays until the printing has noticed.
void Job::onCancel() {
    aborted_ = true;
    if (order_.onAborted) order_.onAborted(order_.owner, order_.printer);
}

LRESULT Job::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The range comes packed in lParam, low word first: 0x00640000 gives setRange(0, 100).
    if (message == kTptSetProgressRange)
        RangeControl(item(kStatusProgress)).setRange(LOWORD(lParam), HIWORD(lParam));
    else if (message == kTptSetProgress)
        RangeControl(item(kStatusProgress)).setValue(LOWORD(wParam));
    else
        return Dialog::onMessage(message, wParam, lParam);
    return 0;
}

}  // namespace tamrel::print
