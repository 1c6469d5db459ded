#include "agent_config/pages.h"

#include "tautil/dates.h"
#include "tautil/edit_format.h"
#include "tautil/message.h"

namespace tamrel::tinv::agent_config {

bool save(const AgentConfig& config) {
    const WaitCursor hourglass;
    const bool saved = saveAgentConfig(config).ok();
    if (!saved) TaUtil_ShowMessage(kCaption, "Unable to open configuration file %s", agentConfigPath());
    return saved;
}

void Page::allowOk(bool allow) {
    okAllowed_ = allow;
    sheet().enable(IDOK, allow);
}

bool Page::runDetail(Dialog&& detail, int button) {
    const bool confirmed = detail.run(sheet().handle()) == IDOK;
    focus(button);
    return confirmed;
}

// OK is below every page. It saves the page in front, and every other page that the user has changed, in one
// file; one that cannot be saved as it is comes to the front and keeps the sheet open.
bool Page::onApply() {
    std::vector<Page*> taken;
    for (int number = 0; number < std::ssize(pages_); ++number) {
        Page& page = *pages_[number];
        if (&page != this && !page.isChanged()) continue;
        if (!page.okAllowed_) {
            MessageBeep(MB_ICONEXCLAMATION);
            sheet().turnTo(number);
            return false;
        }
        taken.push_back(&page);
    }
    if (taken.empty()) taken.push_back(this);  // Not yet in a sheet.
    for (Page* page : taken) {
        page->takeSettings(config_);
        page->takeOtherSettings();
    }
    if (save(config_))
        for (Page* page : taken) page->onSaved();
    return true;
}

bool Page::isChanged() {
    AgentConfig shown = config_;
    takeSettings(shown);
    return isOtherwiseChanged() || serializeAgentConfig(shown) != serializeAgentConfig(config_);
}

void DetailDialog::onInit() {
    config_.header = loadAgentConfig().header;
    showSettings(config_.header);
}

void DetailDialog::onOk() {
    takeSettings(config_.header);
    save(config_);
    end(IDOK);
}

void showFlags(Dialog& dialog, std::span<const FlagBox> boxes, const Header& header) {
    for (const FlagBox& box : boxes)
        dialog.setChecked(box.id, (header.*box.flag != 0) == (box.sense == Sense::kSame));
}

void takeFlags(const Dialog& dialog, std::span<const FlagBox> boxes, Header& header) {
    for (const FlagBox& box : boxes)
        header.*box.flag = dialog.isChecked(box.id) == (box.sense == Sense::kSame);
}

void showDate(Dialog& dialog, int id, CalendarDate date) {
    dialog.setText(id, date.isSet() ? TaUtil_FormatDate(date) : "(N/A)");
    TaUtil_SetEditFormat(dialog.handle(), id, kEditDate);
}

void showNumber(Dialog& dialog, int id, std::uint16_t number) {
    dialog.setNumber(id, number);
    TaUtil_SetEditFormat(dialog.handle(), id, kEditDigits);
}

CalendarDate takeDate(const Dialog& dialog, int id) {
    return TaUtil_ParseDate(dialog.text(id)).value_or(CalendarDate{});
}

std::uint16_t takeNumber(const Dialog& dialog, int id) {
    return static_cast<std::uint16_t>(leadingInteger(dialog.text(id)));
}

ui::Row numberField(int id, std::string unit) {
    constexpr int kWidth = 6;
    return {ui::Edit{id}.width(kWidth), ui::Label{std::move(unit)}, ui::Stretch{}};
}

}  // namespace tamrel::tinv::agent_config
