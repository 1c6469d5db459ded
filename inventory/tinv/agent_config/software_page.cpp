// The Software page: how the agents scan for programs.

#include "agent_config/pages.h"
#include "tautil/edit_format.h"

namespace tamrel::tinv::agent_config {
namespace {

using namespace ui;

enum Control { kScanDaysEdit = 5001, kScanSecondsEdit, kScanAfterEdit, kExtensionsEdit = 5014 };

constexpr FlagBox kFullScanBox[] = {{5005, "F&irst Time, Force Full Scan", &Header::forcesFirstFullScan}};
constexpr FlagBox kScanBoxes[] = {
    {5004, "&Perform Scan Only Once a Day", &Header::scansOnceADay},
    {5019, "Collect &Main Applications Only", &Header::collectsMainOnly},
    {5020, "Collect Main Applications and &Unknown Applications", &Header::collectsMainAndUnknown},
};

DialogTemplate pageLayout() {
    // clang-format off
    return {"Software Inventory Configuration", Column{
        Group{"Full Scan", Column{
            Form{{"Force Full Scan &After:", Edit{kScanAfterEdit}.width(11)},
                 {"Full Scan E&very:", numberField(kScanDaysEdit, "days")}},
            checkBoxColumn(kFullScanBox)}},
        Group{"Partial Scan", Form{{"&Scan Time Limit:", numberField(kScanSecondsEdit, "seconds")}}},
        checkBoxColumn(kScanBoxes),
        Form{{"File &Extensions To Scan:", Edit{kExtensionsEdit}.limit(64).width(24)}}},
        Icon::Application};
    // clang-format on
}

class SoftwarePage : public Page {
public:
    explicit SoftwarePage(AgentConfig& config) : Page(config, kSoftwareHelp, "Software", pageLayout()) {}

private:
    void showSettings(const AgentConfig& config) override {
        const Header& header = config.header;
        showDate(*this, kScanAfterEdit, header.fullScanAfter);
        showNumber(*this, kScanDaysEdit, header.fullScanDays);
        showNumber(*this, kScanSecondsEdit, header.scanSeconds);
        showFlags(*this, kFullScanBox, header);
        showFlags(*this, kScanBoxes, header);
        setText(kExtensionsEdit, header.extensions);
        TaUtil_SetEditFormat(handle(), kExtensionsEdit, kEditExtensionList);
    }

    void takeSettings(AgentConfig& config) override {
        Header& header = config.header;
        header.fullScanAfter = takeDate(*this, kScanAfterEdit);
        header.fullScanDays = takeNumber(*this, kScanDaysEdit);
        header.scanSeconds = takeNumber(*this, kScanSecondsEdit);
        takeFlags(*this, kFullScanBox, header);
        takeFlags(*this, kScanBoxes, header);
        header.extensions.assignCut(text(kExtensionsEdit));
    }
};

}  // namespace

std::unique_ptr<Page> makeSoftwarePage(AgentConfig& config) {
    return std::make_unique<SoftwarePage>(config);
}

}  // namespace tamrel::tinv::agent_config
