// The numbers of the site manager's dialogs and controls.
#pragma once

#include <cstdint>

namespace tamrel::tefsite {

enum DialogId : std::uint16_t {
    kFrameDialog = 80,
    kGeneralPage = 82,
    kConnectPage = 83,
    kSecurityPage = 84,
    kDataPage = 85,
    kNewSiteDialog = 86,
    kServersPage = 87,
    kScheduleDialog = 88,
    kNetworkTypeDialog = 89,
    kTimeZoneDialog = 91,
};

enum ControlId {
    kHelpButton = 117,
    // The frame.
    kAddButton = 102,
    kDeleteButton = 104,
    kSiteTree = 125,
    kApplyButton = 126,
    kOkButton = 127,
    kConfigurationLabel = 155,
    kCancelButton = 156,
    // General and New Site.
    kDataPathEdit = 105,
    kSiteIdEdit = 108,
    kNameEdit = 116,
    kDescriptionEdit = 119,
    kParentCombo = 120,
    kCleanupBox = 133,
    kCleanupDaysEdit = 134,
    kCleanupLabel = 135,
    kCleanupUnitLabel = 136,
    kParentLabel = 137,
    kLoginScriptEdit = 150,
    kNetworkTypeButton = 161,
    kTimeZoneButton = 167,
    kTimeZoneValue = 168,
    kNetworkTypeValue = 169,
    kCentralSiteLabel = 171,
    kNetworkTypeList = 164,
    kTimeZoneList = 166,
    // Connect and Custom Data Scheduling.
    kMethodCombo = 123,
    kEditMethodButton = 124,
    kIntervalEdit = 139,
    kIntervalHint = 140,
    kStartTimeEdit = 141,
    kStartDateEdit = 142,
    kFrequencyCombo = 144,
    kSendAllBox = 145,
    kApplyAllButton = 151,
    kTransferGroup = 157,
    kIntervalLabel = 172,
    // Security.
    kRequirePasswordBox = 128,
    kPasswordEdit = 129,
    kConfirmationEdit = 130,
    kPasswordGroup = 131,
    // Data.
    kTableList = 143,
    kTableDescription = 152,
    kCustomButton = 153,
    // Servers.
    kServerList = 146,
    kChooseServersButton = 147,
    kServerUserEdit = 148,
    kServerPasswordEdit = 149,
    kServersLabel = 154,
    // Copying.
    kRecordCountValue = 165,
    kRecordCountLabel = 173,
    // Select Data Location.
    kLocationList = 100,
    kBrowseButton = 103,
};

}  // namespace tamrel::tefsite
