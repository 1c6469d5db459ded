#include "base/format.h"
#include "base/text.h"
#include "controls.h"
#include "dialogs/dialogs.h"
#include "help.h"
#include "tautil/dates.h"
#include "tautil/edit_format.h"
#include "texts.h"
#include "velkrnl/international.h"
#include "window/icon.h"

namespace tamrel::wansetup {
namespace {

constexpr TimeOfDay kUsualTime{.hour = 23};

DialogTemplate timeLayout() {
    using namespace ui;
    // clang-format off
    return {"Perform WAN Installation", Column{
        Label{kSiteCountLabel},
        Form{{"Scheduled &Time:", Edit{kStartTimeEdit}.limit(15)}},
        Buttons{Button{kNowButton, "&Now"}, Ok{IDOK, "&Scheduled"}, Cancel{}, Help{}}},
        Icon::Schedule};
    // clang-format on
}

class TimeDialog : public HelpedDialog {
public:
    TimeDialog(std::size_t siteCount, Choices& choices)
        : HelpedDialog(timeLayout(), kProductHelp), siteCount_(siteCount), choices_(choices) {}

private:
    void onInit() override {
        setText(kSiteCountLabel, formatText(kStrings[kSiteCountFormat], siteCount_));
        TaUtil_SetEditFormat(handle(), kStartTimeEdit, kEditTime);
        const std::string& entered = choices_.enteredTime;
        setText(kStartTimeEdit, entered.empty() ? Krnl_TimeFormat(kUsualTime, false) : entered);
    }

    void onOk() override {
        const std::string time(trim(text(kStartTimeEdit)));
        if (!TaUtil_ParseTime(time)) return refuse(kStartTimeEdit, kStrings[kBadTime]);
        choices_.scheduledTime = time;
        MessageBox(handle(), kStrings[kScheduledNotice], kStrings[kTitle], MB_ICONINFORMATION);
        end(IDOK);
    }

    void onClick(int id) override {
        if (id == kNowButton) end(id);
    }

    std::size_t siteCount_;
    Choices& choices_;
};

}  // namespace

int chooseTime(HWND owner, std::size_t siteCount, Choices& choices) {
    const int result = TimeDialog(siteCount, choices).run(owner);
    choices.mode = result == IDOK         ? StartMode::kScheduled
                   : result == kNowButton ? StartMode::kNow
                                          : StartMode::kNothing;
    return result;
}

}  // namespace tamrel::wansetup
