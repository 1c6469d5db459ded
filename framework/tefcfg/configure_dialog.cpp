// "Configure Applications", and the dialog that asks it for a description.

#include "base/format.h"
#include "module_dialog.h"
#include "search.h"
#include "tefcfg/dialogs.h"
#include "velnet/select_objects.h"
#include "velutil/message.h"

namespace tamrel {
namespace tefcfg {
namespace {

enum Control {
    kConfigurationList = 102,
    kNewButton = 104,
    kModifyButton,
    kDeleteButton,
    kAssignButton,
    kRenameButton,
    kSaveAsButton,
    kSearchButton,
    kDescriptionEdit = 201,
    kModuleName,
};

using namespace ui;

// clang-format off
const DialogTemplate kConfigureDialog{"Configure Applications", Column{
    Form{{"&Application:", ComboBox{kModuleCombo}.width(60)}},
    Label{"Con&figurations:"},
    Row{ListBox{kConfigurationList}.sorted().lines(12),
        Buttons{Button{kModifyButton, "&Modify..."}.asDefault(), Button{kNewButton, "&New..."},
                Button{kDeleteButton, "&Delete..."}, Button{kAssignButton, "A&ssign..."},
                Button{kRenameButton, "&Rename..."}, Button{kSaveAsButton, "&Save As..."},
                Button{kSearchButton, "S&earch..."}}},
    Buttons{Cancel{kCloseButton, "&Close"}, Help{}}}};

const DialogTemplate kDescriptionDialog{"Create New Configuration", Column{
    Form{{"Application:", Value{kModuleName}},
         {"Description:", Edit{kDescriptionEdit}.limit(TEFCFG::kMaxTextLength)}},
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

class DescriptionDialog : public Dialog {
public:
    DescriptionDialog(std::string_view title, std::string_view moduleName, std::string& description)
        : Dialog({std::string(title), kDescriptionDialog.content}),
          moduleName_(moduleName),
          description_(description) {}

private:
    void onInit() override {
        setText(kModuleName, moduleName_);
        setText(kDescriptionEdit, description_);
        focus(kDescriptionEdit);
    }

    void onOk() override {
        if (text(kDescriptionEdit).empty()) return;
        description_ = text(kDescriptionEdit);
        end(IDOK);
    }

    std::string moduleName_;
    std::string& description_;
};

class ConfigureDialog : public ModuleDialog {
public:
    explicit ConfigureDialog(std::uint16_t startValue)
        : ModuleDialog(kConfigureDialog, startValue), startValue_(startValue) {}

private:
    void onInit() override {
        listModules(0);
        if (module()) return listConfigurations();
        show({kNewButton, kSaveAsButton, kDeleteButton, kRenameButton}, false);
        enable({kModifyButton, kAssignButton, kSearchButton}, false);
    }

    void onChange(int id) override {
        if (id == kModuleCombo) listConfigurations();
    }

    void onDoubleClick(int /*list*/) override { modify(); }

    void onClick(int id) override {
        if (!module()) return;
        switch (id) {
        case kNewButton: return create();
        case kModifyButton: return modify();
        case kDeleteButton: return remove();
        case kAssignButton: return assign();
        case kRenameButton: return describeAnew("Rename Configuration", kCfgUpdate);
        case kSaveAsButton: return describeAnew("Save As New Configuration", kCfgSaveCopy);
        case kSearchButton:
            TEFFINDTARGET(handle(), static_cast<std::uint16_t>(list(kModuleCombo).selection()), startValue_);
        }
    }

    void listConfigurations(std::optional<std::uint32_t> selected = {}) {
        show({kNewButton, kRenameButton, kDeleteButton, kAssignButton, kSaveAsButton, kSearchButton},
             module()->hasConfigurations());
        const ListControl configurations = list(kConfigurationList);
        configurations.clear();
        block().appName = module()->application;
        block().flags = kCfgByName;
        TEFCFGENUMCONFIGURATION(0, &block(), addLine, toParam(this));
        if (!selected || !configurations.selectData(*selected)) configurations.select(0);
        enable({kRenameButton, kDeleteButton, kAssignButton, kSaveAsButton}, configurations.count() > 0);
    }

    static int addLine(std::uint16_t, TEFCFG* found, LPARAM self) {
        const ConfigureDialog& dialog = *fromParam<ConfigureDialog>(self);
        if (equalIgnoringCase(withoutId(found->appName, found->id), dialog.module()->application))
            dialog.list(kConfigurationList).add(found->description, found->id);
        return 1;
    }

    /// False without a selection, or if another workstation has deleted it.
    bool readSelected() {
        const std::optional<LPARAM> id = list(kConfigurationList).selectedData();
        if (!id) return false;
        block().id = static_cast<std::uint32_t>(*id);
        if (get(kCfgById)) return true;
        listConfigurations();
        return false;
    }

    void modify() {
        if (list(kConfigurationList).count() == 0)
            startAfresh();
        else if (!readSelected())
            return;
        if (module()->menuCommand != 0)
            module()->commandProc(handle(), TNL_CMD_MENUCOMMAND, module()->menuCommand, toParam(&block()));
    }

    /// Leaves nothing of the configuration that was read last.
    void startAfresh() {
        block() = {.manager = block().manager,
                   .databasePath = block().databasePath,
                   .appName = module()->application,
                   .appVer = module()->version,
                   .agentWindow = block().agentWindow};
    }

    void create() {
        startAfresh();
        if (askDescription(kDescriptionDialog.title) && set(kCfgAdd)) listConfigurations(block().id);
    }

    void describeAnew(std::string_view title, CfgFlag action) {
        if (!readSelected() || !askDescription(title)) return;
        // It may have changed while the user typed.
        std::string description = block().description;
        if (!readSelected()) return;
        block().description = std::move(description);
        if (set(action | kCfgById)) listConfigurations(block().id);
    }

    bool askDescription(std::string_view title) {
        return DescriptionDialog(title, module()->displayName, block().description).run(handle()) == IDOK;
    }

    void remove() {
        const std::optional<LPARAM> id = list(kConfigurationList).selectedData();
        if (!id || Util_MsgBoxFormat(handle(), "Are you sure you want to delete: '%s'?",
                                     "Delete Configuration", MB_ICONQUESTION | MB_YESNO,
                                     toUpper(list(kConfigurationList).selectedText())) != IDYES)
            return;
        block().id = static_cast<std::uint32_t>(*id);
        set(kCfgDelete | kCfgById);
        listConfigurations();
    }

    void assign() {
        if (!readSelected()) return;
        const auto chosen =
            Net_SelectObjects({.owner = handle(),
                               .title = formatText("Target Selection: %s", block().description),
                               .selection = block().targets});
        if (!chosen || !readSelected()) return;
        block().targets = *chosen;
        if (!chosen->empty()) block().alternateKey = nameOf(chosen->front());
        set(kCfgUpdate | kCfgById);
    }

    std::uint16_t startValue_;
};

}  // namespace
}  // namespace tefcfg

int TEFAPPCONFIG(HWND owner, std::uint16_t value) {
    tefcfg::ConfigureDialog(value).run(owner);
    return 0;
}

}  // namespace tamrel
