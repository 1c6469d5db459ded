// Recognising products by their INSTALL.INF.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "wanjob/job_file.h"
#include "window/types.h"

namespace tamrel::wansetup {

/// Those in the disks directory.
std::vector<wanjob::Product> listProducts();

/// The product on a first disk. Tells the user if there is none, and waits for a floppy to be inserted.
std::optional<wanjob::Product> awaitProduct(HWND owner, std::string_view path);

}  // namespace tamrel::wansetup
