// The General page and its detail dialog.

#include <algorithm>

#include "agent_config/pages.h"
#include "agent_config/platforms.h"
#include "tautil/edit_format.h"
#include "tautil/message.h"
#include "velgui/browse_edit.h"
#include "velgui/range_controls.h"

namespace tamrel::tinv::agent_config {
namespace {

using namespace ui;

enum Control {
    kDatabaseEdit = 5010,
    kNoSharingRadio = 5025,  // the three follow in the order of CpuSharing
    kSharingRadio,
    kIdleTimeRadio,
    kPrioritySlider,
    kIdleSecondsEdit,
    kMinimizedCheck,
    kHiddenCheck = 5032,
    kDetailButton = 14030,
};

// ---- The detail dialog ----

constexpr FlagBox kDetailBoxes[] = {
    {5007, "Run &From Windows DOS Shell", &Header::avoidsDosShell, Sense::kInverted},
    {5012, "&Allow Users to Disable Agent Using Either Control Key", &Header::controlKeyDisables},
    {5031, "Replace Records Which Are Too &Large to Decompress", &Header::replacesOversizeRecords},
    {kHiddenCheck, "Run &Windows Agent Hidden", &Header::runsHidden},
    {kMinimizedCheck, "Run Agent &Minimized", &Header::runsMinimized},
    {5024, "Show &Prompts When Not Displaying Progress Messages", &Header::promptsWithoutProgress},
};

constexpr int kTenthsPerSecond = 10;
constexpr int kLongestIdleSeconds = UINT16_MAX / kTenthsPerSecond;

DialogTemplate detailLayout() {
    // clang-format off
    return {"General Configuration Detail", Column{
        checkBoxColumn(kDetailBoxes),
        Group{"Background Execution", Column{
            RadioButton{kNoSharingRadio, "&Do Not Share CPU with Other Applications"},
            RadioButton{kSharingRadio, "&Share CPU with Other Applications"},
            Form{{"P&riority (1 is low):", Slider{kPrioritySlider}.range(1, 50)}}.indented(),
            RadioButton{kIdleTimeRadio, "&Use Idle CPU Time Only"},
            Form{{"Wait for System to Be &Idle:", numberField(kIdleSecondsEdit, "seconds")}}.indented()}},
        Buttons{Ok{}, Cancel{}, Help{}}}};
    // clang-format on
}

class GeneralDetail : public DetailDialog {
public:
    explicit GeneralDetail(AgentConfig& config) : DetailDialog(config, kGeneralDetailHelp, detailLayout()) {}

private:
    void showSettings(const Header& header) override {
        showFlags(*this, kDetailBoxes, header);
        setChecked(kNoSharingRadio +
                   static_cast<int>(std::min(header.cpuSharing, CpuSharing::kIdleTimeOnly)));
        RangeControl(item(kPrioritySlider)).setValue(header.priority);
        showNumber(*this, kIdleSecondsEdit, header.idleTenths / kTenthsPerSecond);
        onChange(0);
    }

    void onChange(int /*id*/) override {
        enable(kMinimizedCheck, !isChecked(kHiddenCheck));
        enable(kPrioritySlider, isChecked(kSharingRadio));
        enable(kIdleSecondsEdit, isChecked(kIdleTimeRadio));
    }

    void takeSettings(Header& header) override {
        takeFlags(*this, kDetailBoxes, header);
        header.cpuSharing = static_cast<CpuSharing>(
            checkedOf({kNoSharingRadio, kSharingRadio, kIdleTimeRadio}) - kNoSharingRadio);
        header.priority = static_cast<std::uint16_t>(RangeControl(item(kPrioritySlider)).value());
        const int seconds = std::clamp(leadingInteger(text(kIdleSecondsEdit)), 0, kLongestIdleSeconds);
        header.idleTenths = static_cast<std::uint16_t>(seconds * kTenthsPerSecond);
    }
};

// ---- The page ----

constexpr FlagBox kEnabledBox[] = {{5013, "&Enable LAN Inventory", &Header::isEnabled}};
constexpr FlagBox kOptionBoxes[] = {
    {5006, "Display &Progress Messages", &Header::hidesProgress, Sense::kInverted},
    {5004, "&Run Only Once a Day", &Header::runsOnceADay},
    {5021, "&Compress Inventory Database Records", &Header::compressesRecords},
    {5022, "&Allow Roaming", &Header::allowsRoaming},
    {5023, "Use &Transaction Files", &Header::usesTransactionFiles},
    {5033, "Ig&nore Network Number when forming Workstation Key", &Header::ignoresNetworkNumber},
};

struct PlatformBox {
    int id;
    const char* text;
    InvPlatformBit bit;
};
constexpr PlatformBox kPlatformBoxes[] = {
    {5015, "&MS-DOS", kInvDos},
    {5018, "&Windows", kInvWindows},
    {5016, "&OS/2", kInvOs2},
    {5017, "Mac&intosh", kInvMacintosh},
};

DialogTemplate pageLayout() {
    // clang-format off
    return {"General Configuration", Column{
        checkBoxColumn(kEnabledBox),
        Form{{"Databa&se:", BrowseEdit{kDatabaseEdit}.limit(255)}},
        Group{"Agent", Column{checkBoxColumn(kOptionBoxes), Row{Stretch{}, Button{kDetailButton, "&Detail..."}}}},
        Group{"List Categories and Fields For", checkBoxColumn(kPlatformBoxes)}},
        Icon::Settings};
    // clang-format on
}

class GeneralPage : public Page {
public:
    explicit GeneralPage(AgentConfig& config) : Page(config, kGeneralHelp, "General", pageLayout()) {}

private:
    void showSettings(const AgentConfig& config) override {
        showFlags(*this, kEnabledBox, config.header);
        showFlags(*this, kOptionBoxes, config.header);
        setText(kDatabaseEdit, config.header.databasePath);
        TaUtil_SetEditFormat(handle(), kDatabaseEdit, kEditPath);
        for (const PlatformBox& box : kPlatformBoxes) setChecked(box.id, (INV_GETPLATFORMS() & box.bit) != 0);
    }

    void onClick(int id) override {
        if (id == kDetailButton) runDetail(GeneralDetail(config_), id);
        if (id == kDatabaseEdit) browse();
    }

    void browse() {
        const std::optional<std::string> path = TCon_SelectFile(
            sheet().handle(), "Select Inventory Database",
            {{"LAN Inventory (*.inv)", "*.inv"}, {"All Files (*.*)", "*.*"}}, text(kDatabaseEdit));
        if (!path) return;
        if (path->size() > decltype(Header::databasePath)::kMaxLength)
            return refuse(kDatabaseEdit, Status::about(*path, Error::kTooLong));
        setText(kDatabaseEdit, toLower(*path));
    }

    void takeSettings(AgentConfig& config) override {
        takeFlags(*this, kEnabledBox, config.header);
        takeFlags(*this, kOptionBoxes, config.header);
        config.header.databasePath.assignCut(text(kDatabaseEdit));  // the field takes no more
    }

    // The platforms are the console's setting, not the agents'.
    std::uint16_t shownPlatforms() const {
        std::uint16_t platforms = 0;
        for (const PlatformBox& box : kPlatformBoxes)
            if (isChecked(box.id)) platforms |= box.bit;
        return platforms;
    }
    bool isOtherwiseChanged() override {
        return (shownPlatforms() != 0 ? shownPlatforms() : kInvAllPlatforms) != INV_GETPLATFORMS();
    }
    void takeOtherSettings() override {
        if (const Status status = choosePlatforms(shownPlatforms()); !status.ok())
            TaUtil_ShowMessage(kCaption, "%s", status.message());
    }
};

}  // namespace

std::unique_ptr<Page> makeGeneralPage(AgentConfig& config) {
    return std::make_unique<GeneralPage>(config);
}

}  // namespace tamrel::tinv::agent_config
