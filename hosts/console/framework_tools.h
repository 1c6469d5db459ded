/*
 * Adapts two libraries to the console's tool interface, so that the frame can list and open them
 * like its other entries. The activity log also gets the timer and ties the library's start and
 * end to its own lifetime.
 */
#pragma once

#include "console_frame/console_frame.h"
#include "tefcfg/dialogs.h"
#include "tefjrnl/journal.h"

namespace tamrel::console {

class ActivityLogTool : public ConsoleTool {
public:
    // As a member, journal_ is constructed before this call and destroyed after MDIDONE().
    ActivityLogTool() { JRNL::MDIINIT(); }
    ~ActivityLogTool() override { JRNL::MDIDONE(); }

    Entry entry() const override {
        return {JRNL::MDIGETTOOLMENU(), "Activity Log", "Show the events of replication and transmission",
                Icon::Log};
    }
    void open(HWND console) override { journal_.MDICREATE(console); }
    void onTimer() override { journal_.DBHANDLETIMER(); }

private:
    JRNL journal_;
};

class ConfigurationTool : public ConsoleTool {
public:
    Entry entry() const override {
        return {"&Configure Applications...", "", "Manage the configurations of the installed applications",
                Icon::Settings};
    }
    void open(HWND console) override { TEFAPPCONFIG(console, 1); }
};

}  // namespace tamrel::console
