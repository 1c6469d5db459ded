#pragma once

namespace tamrel::wansetup {

enum Control {
    // The window of sites.
    kInstallButton = 10,
    kRefreshButton = 13,
    kSiteTable = 475,
    // "Perform WAN Installation"
    kNowButton = 23,
    kSiteCountLabel = 1077,
    kStartTimeEdit = 3135,
    // "Select Product for WAN Installation"
    kProductList = 716,
    kLoadDisksButton = 717,
    // Loading disks.
    kDiskLabel = 1081,
    kNextDiskPath = 1082,
    kCopiedFileName = 1083,
    kFirstProductPath = 1084,
    kAnotherProductPath = 1085,
    // "Currently Selected Sites"
    kSelectedSiteList = 3153,
    kAddSitesButton = 3154,
    kDeselectButton = 3155,
    kDeselectAllButton = 3156,
    kJobTimeEdit = 3158,
    kJobProductValue = 3159,
};

}  // namespace tamrel::wansetup
