// Copying a product's disks into the disks directory. Each of these tells the user of its own failures.
#pragma once

#include <string>
#include <string_view>

#include "disks/disk_list.h"
#include "window/types.h"

namespace tamrel::wansetup {

/// Copies disk after disk until every listed file is there. Only then is an earlier copy replaced.
bool loadDisks(HWND owner, std::string_view productCode, std::string source);

/// Copies the files of one directory under a dialog, and marks them in the list.
bool copyDisk(HWND owner, const std::string& source, const std::string& target, DiskList& list);

enum class PathQuestion { kFirstProduct, kAnotherProduct };

/// Both let the user change the path, and answer false for Cancel.
bool askForPath(HWND owner, PathQuestion question, std::string& path);
bool askForNextDisk(HWND owner, int number, std::string& path);

void browseForDirectory(HWND dialog, int field);

}  // namespace tamrel::wansetup
