// The dialogs in which a job is put together.
#pragma once

#include <cstddef>

#include "planner.h"
#include "window/types.h"

namespace tamrel::wansetup {

/// Sets the product, after loading its disks if need be. False if the user gives up.
bool chooseProduct(HWND owner, Choices& choices);

/// Sets the mode and the scheduled time. Answers IDOK, IDCANCEL or kNowButton.
int chooseTime(HWND owner, std::size_t siteCount, Choices& choices);

/// Shows the job in the file, whose sites become the pending ones. Answers IDOK, which leaves writing the
/// file to the caller, IDCANCEL, kAddSitesButton, or kDeselectAllButton once the file is deleted.
int reviewJob(HWND owner, Planner& planner);

}  // namespace tamrel::wansetup
