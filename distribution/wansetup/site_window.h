// The window in which the sites of a job are chosen.
#pragma once

#include <string_view>

namespace tamrel::wansetup {

bool registerSiteWindow();
bool unregisterSiteWindow();

/// Lists the sites of a database, but for the console's own and the pending ones. Reports a failure.
bool openSiteWindow(std::string_view siteDatabase);

/// Minimises the console and starts the installer on the job file. Reports a failure.
void installNow();

}  // namespace tamrel::wansetup
