#include "status_dialog.h"

#include "window/icon.h"
#include "window/placement.h"

namespace tamrel::rinstall {
namespace {

DialogTemplate statusLayout() {
    using namespace ui;
    // clang-format off
    return {"Remote Installation", Form{
        {"Site ID:", Value{kSiteIdValue}},
        {"Site Name:", Value{kSiteNameValue}.width(32)},
        Separator{},
        {"Total Sites:", Value{kTotalValue}},
        {"Installations Completed:", Value{kCompletedValue}},
        {"Installations Remaining:", Value{kRemainingValue}}},
        Icon::Site};
    // clang-format on
}

}  // namespace

StatusDialog::StatusDialog(Progress progress) : Dialog(statusLayout()), progress_(std::move(progress)) {}

void StatusDialog::onInit() {
    setText(kSiteIdValue, progress_.siteId);
    setText(kSiteNameValue, progress_.siteName);
    setNumber(kTotalValue, progress_.totalSites);
    setNumber(kCompletedValue, progress_.siteIndex - 1);
    setNumber(kRemainingValue, progress_.totalSites - progress_.siteIndex + 1);
    placeHighOnScreen(*this);
}

}  // namespace tamrel::rinstall
