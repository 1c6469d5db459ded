// The site manager's place in the console.
#pragma once

#include "console_frame/console_frame.h"

namespace tamrel::console {

class SitesTool : public ConsoleTool {
public:
    Entry entry() const override;
    void open(HWND console) override;
};

constexpr int kPasswordEdit = 100;

/// Asks for the console's password if the site requires one. Fails when the user gives up, and when the site
/// database cannot be read; a site that has none has no password.
Status admitUser();

/// Puts the name from the site database into the console's title. The one in TADMIN.CFG is only a fallback:
/// the site manager writes it as OEM, and a remote installation as ANSI.
void showSiteName();

}  // namespace tamrel::console
