#pragma once

#include <string>

#include "window/dialog.h"

namespace tamrel::rinstall {

enum StatusControl { kSiteIdValue = 695, kSiteNameValue, kTotalValue, kCompletedValue, kRemainingValue };

struct Progress {
    std::string siteId;
    std::string siteName;
    long totalSites = 0;
    long siteIndex = 0;  ///< From 1.
};

class StatusDialog : public Dialog {
public:
    explicit StatusDialog(Progress progress);

private:
    void onInit() override;
    void onOk() override {}
    void onCancel() override {}

    Progress progress_;
};

}  // namespace tamrel::rinstall
