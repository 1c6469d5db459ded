#pragma once

#include <cstdint>
#include <string_view>

#include "base/status.h"
#include "base/string_table.h"
#include "window/types.h"

namespace tamrel::wansetup {

enum StringId : std::uint16_t {
    kCannotReadDiskList = 131,
    kCannotOpenDiskList = 132,
    kDiskListTooLarge = 133,
    kCannotCreateDirectory = 134,
    kErrorCaption = 137,
    kCannotCopyFile = 138,
    kSelectDirectory = 286,
    kExitQuestion = 287,
    kExitCaption = 288,
    kTitle = 1001,
    kMenuText = 1006,
    kLoadCaption = 1078,
    kNoProductInDirectory = 1079,
    kNoProductInDrive = 1080,
    kUnknownError = 3011,
    kInstallLabel = 3085,
    kRefreshLabel = 3088,
    kSiteCountFormat = 3136,
    kBadTime = 3151,
    kScheduledNotice = 3200,
    kOpenHint = 3201,
    kConfigureHint = 3202,
    kOverwriteQuestion = 3204,
    kOverwriteCaption = 3205,
    kJoinedScheduledJob = 3206,
    kJoinedRunningJob = 3207,
    kJoinedStoppedJob = 3208,
};

extern const StringTable kStrings;

/// Shows a failure, and answers whether there was none.
bool reportFailure(HWND owner, const Status& status);
/// A failure in loading disks, with its cause if that is known.
void showLoadError(StringId error, const Status& cause = {});

}  // namespace tamrel::wansetup
