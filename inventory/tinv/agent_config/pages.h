// What the pages of the agents' settings and their detail dialogs have in common.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "agent_config/config_file.h"
#include "help.h"
#include "tconapi/services.h"
#include "velgui/property_sheet.h"

namespace tamrel::tinv::agent_config {

using Header = AgentConfigHeader;

enum HelpContext : std::uint16_t {
    kGeneralHelp = 3000,
    kSoftwareHelp = 3001,
    kTestsHelp = 3002,
    kTrackedFilesHelp = 3003,
    kPromptsHelp = 3004,
    kPropertyTagsHelp = 3005,
    kTestsDetailHelp = 3101,
    kWindowsTestsHelp = 3102,
    kGeneralDetailHelp = 3103,
    kTrackedFileDetailHelp = 8000,
};

/// Tells the user if it fails.
bool save(const AgentConfig& config);

/// A dialog or page with a help context.
template <class Base>
class Helped : public Base {
public:
    template <class... Arguments>
    Helped(AgentConfig& config, HelpContext context, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), config_(config), context_(context) {}

protected:
    void onHelp() override { TCon_ShowHelp(kHelpFile, this->handle(), context_); }
    void onActivate() override { TCon_SetHelpContext(kHelpFile, context_); }

    /// Shared by the pages: the settings last read or saved, never what a page merely shows.
    AgentConfig& config_;

private:
    HelpContext context_;
};

class Page : public Helped<PropertyPage> {
public:
    using Helped::Helped;

    /// The pages of the sheet, this one among them, in the order of their tabs.
    void joinSheet(std::span<const std::unique_ptr<Page>> pages) { pages_ = pages; }

protected:
    virtual void showSettings(const AgentConfig& config) = 0;
    /// Takes nothing but the agents' settings, so that it may be asked what it would take.
    virtual void takeSettings(AgentConfig& config) = 0;
    /// For what the page edits beside the agents' settings.
    virtual bool isOtherwiseChanged() { return false; }
    virtual void takeOtherSettings() {}
    virtual void onSaved() {}

    /// Enables the sheet's OK button while this page is in front.
    void allowOk(bool allow);
    /// Runs a dialog that the button opens, and gives the focus back to the button. True for OK.
    bool runDetail(Dialog&& detail, int button);

private:
    void onInit() override { showSettings(config_); }
    void onEnter() override { allowOk(okAllowed_); }
    bool onApply() override;
    /// Whether the page shows other settings than those last read or saved.
    bool isChanged();

    bool okAllowed_ = true;
    std::span<const std::unique_ptr<Page>> pages_;
};

/// More settings of a page. It reads the header anew, and its own OK saves it.
class DetailDialog : public Helped<Dialog> {
public:
    using Helped::Helped;

protected:
    virtual void showSettings(const Header& header) = 0;
    virtual void takeSettings(Header& header) = 0;

private:
    void onInit() override;
    void onOk() override;
};

std::unique_ptr<Page> makeGeneralPage(AgentConfig& config);
std::unique_ptr<Page> makeTestsPage(AgentConfig& config);
std::unique_ptr<Page> makeSoftwarePage(AgentConfig& config);
std::unique_ptr<Page> makeTrackedFilesPage(AgentConfig& config);
std::unique_ptr<Page> makePromptsPage(AgentConfig& config);
std::unique_ptr<Page> makePropertyTagsPage(AgentConfig& config);

// ---- Controls and their settings ----

enum class Sense { kSame, kInverted };

/// A check box that stands for a flag of the header.
struct FlagBox {
    int id;
    const char* text;
    Le16 Header::*flag;
    Sense sense = Sense::kSame;
};

/// One below the other, of anything that has an id and a text.
template <class Boxes>
ui::Column checkBoxColumn(const Boxes& boxes) {
    std::vector<ui::Node> nodes;
    for (const auto& box : boxes) nodes.push_back(ui::CheckBox{box.id, box.text});
    return ui::Column(std::move(nodes));
}

void showFlags(Dialog& dialog, std::span<const FlagBox> boxes, const Header& header);
void takeFlags(const Dialog& dialog, std::span<const FlagBox> boxes, Header& header);

inline void setBits(Le32& word, std::uint32_t mask, bool set) {
    word = set ? word | mask : word & ~mask;
}

/// Both also give the field its edit format. No date shows as "(N/A)", and a text that is no date gives none.
void showDate(Dialog& dialog, int id, CalendarDate date);
void showNumber(Dialog& dialog, int id, std::uint16_t number);
CalendarDate takeDate(const Dialog& dialog, int id);
std::uint16_t takeNumber(const Dialog& dialog, int id);

/// A number's field with its unit.
ui::Row numberField(int id, std::string unit);

}  // namespace tamrel::tinv::agent_config
