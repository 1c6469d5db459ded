#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "controls.h"
#include "dialogs/dialogs.h"
#include "help.h"
#include "tautil/dates.h"
#include "tautil/edit_format.h"
#include "texts.h"
#include "window/icon.h"

namespace tamrel::wansetup {
namespace {

DialogTemplate jobLayout() {
    using namespace ui;
    // clang-format off
    return {"Currently Selected Sites", Column{
        Form{{"Product:", Value{kJobProductValue}.width(40)},
             {"Scheduled &Time:", Edit{kJobTimeEdit}.limit(15)},
             {"", Label{"Without a time, OK starts the installation at once."}}},
        Label{"&Sites:"},
        Row{ListBox{kSelectedSiteList}.lines(8),
            Buttons{Button{kAddSitesButton, "&Add Sites"}, Button{kDeselectButton, "&Deselect"},
                    Button{kDeselectAllButton, "Deselect A&ll"}}},
        Buttons{Ok{}, Cancel{}, Help{}}},
        Icon::Site};
    // clang-format on
}

class JobDialog : public HelpedDialog {
public:
    JobDialog(Planner& planner, std::vector<JobSite> sites)
        : HelpedDialog(jobLayout(), kSitesHelp), planner_(planner), sites_(std::move(sites)) {}

private:
    void onInit() override {
        for (const JobSite& site : sites_)
            list(kSelectedSiteList).add(formatText("%3s %s", site.id, site.name));
        enable({IDOK, kDeselectButton}, list(kSelectedSiteList).select(0));
        TaUtil_SetEditFormat(handle(), kJobTimeEdit, kEditTime);
        setText(kJobTimeEdit, choices_.enteredTime);
        setText(kJobProductValue, choices_.product.description);
    }

    void onOk() override {
        if (!takeFields()) return;
        choices_.mode = choices_.scheduledTime.empty() ? StartMode::kNow : StartMode::kScheduled;
        end(IDOK);
    }

    void onClick(int id) override {
        if (id == kAddSitesButton) addSites();
        if (id == kDeselectButton) deselect();
        if (id == kDeselectAllButton) deselectAll();
    }

    bool takeFields() {
        const std::string time(trim(text(kJobTimeEdit)));
        if (!time.empty() && !TaUtil_ParseTime(time)) {
            refuse(kJobTimeEdit, kStrings[kBadTime]);
            return false;
        }
        choices_.enteredTime = choices_.scheduledTime = time;
        choices_.pendingSites = sites_;
        return true;
    }

    void addSites() {
        if (!takeFields()) return;
        if (hasDeselected_ && !reportFailure(handle(), planner_.beginJob())) return;
        choices_.pendingSites = sites_;
        end(kAddSitesButton);
    }

    void deselect() {
        const ListControl lines = list(kSelectedSiteList);
        const int line = lines.selection();
        if (line == ListControl::kNone) return;
        if (sites_.size() == 1) return deselectAll();
        hasDeselected_ = true;
        sites_.erase(sites_.begin() + line);
        lines.remove(line);
        lines.select(std::max(line - 1, 0));
    }

    void deselectAll() {
        if (reportFailure(handle(), planner_.file().remove())) end(kDeselectAllButton);
    }

    Planner& planner_;
    Choices& choices_ = planner_.choices;
    std::vector<JobSite> sites_;  ///< One for each line.
    bool hasDeselected_ = false;
};

}  // namespace

int reviewJob(HWND owner, Planner& planner) {
    // A damaged file shows as an empty job, which the user can then delete.
    const Result<wanjob::Job> read = planner.file().read();
    reportFailure(owner, read.status());
    wanjob::Job job = read.valueOr({.product = planner.choices.product});

    planner.choices.enteredTime = job.time;
    planner.choices.product = job.product;
    if (!job.time.empty()) {
        planner.choices.mode = StartMode::kScheduled;
        if (job.time != wanjob::kRunning) planner.choices.scheduledTime = job.time;
    }
    const int result = JobDialog(planner, std::move(job.sites)).run(owner);
    if (result != IDOK && result != kAddSitesButton) planner.choices.pendingSites.clear();
    return result;
}

}  // namespace tamrel::wansetup
