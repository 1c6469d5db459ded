// "Search Configuration": which configurations apply to a user, group, workstation or server.

#include "base/format.h"
#include "base/scope_exit.h"
#include "module_dialog.h"
#include "search.h"
#include "tefcfg/dialogs.h"
#include "velnet/network.h"
#include "velnet/select_objects.h"

namespace tamrel {
namespace tefcfg {
namespace {

enum Control {
    kFindButton = 300,
    kNextButton,
    kPreviousButton,
    kKindCombo,
    kNameEdit,
    kResultText,
    kBrowseButton,
    kIgnoreGroupsBox,
};

constexpr const char* kTitle = "Search Configuration";

using namespace ui;

// clang-format off
const DialogTemplate kSearchDialog{kTitle, Column{
    Group{"Search Where:", ComboBox{kModuleCombo}.width(60)},
    Group{"Search For:", Column{
        Row{ComboBox{kKindCombo}, Edit{kNameEdit}.limit(decltype(TSO_OBJECT::name)::kMaxLength).stretch(),
            Button{kBrowseButton, "..."}},
        CheckBox{kIgnoreGroupsBox, "Ignore Groups"}}},
    Group{"Search Result:", Text{kResultText}.lines(3)},
    Buttons{Button{kFindButton, "&Find"}.asDefault(), Button{kNextButton, "Find &Next"},
            Button{kPreviousButton, "Find &Prev"}, Cancel{kCloseButton, "&Close"}, Help{}}}};
// clang-format on

std::string defaultName(NetObjectType kind) {
    switch (kind) {
    case kNetObjectUser: return Net_GetCurrentUserName();
    case kNetObjectGroup: return Net_GetEveryoneGroup();
    case kNetObjectAddress: return Net_AddressToText(Net_GetNodeAddress());
    default: return Net_GetPrimaryServer();
    }
}

class SearchDialog : public ModuleDialog {
public:
    SearchDialog(int firstModule, std::uint16_t startValue)
        : ModuleDialog(kSearchDialog, startValue), firstModule_(firstModule) {}

private:
    void onInit() override {
        listModules(firstModule_);
        const ListControl kinds = list(kKindCombo);
        kinds.add("User", kNetObjectUser);
        kinds.add("Group", kNetObjectGroup);
        kinds.add("Workstation", kNetObjectAddress);
        kinds.add("Server", kNetObjectServer);
        kinds.select(0);
        onChange(kKindCombo);
        enable(kFindButton, module() != nullptr);
    }

    void onChange(int id) override {
        if (id == kIgnoreGroupsBox) return;
        if (id == kKindCombo) setText(kNameEdit, defaultName(kind()));
        enable(kIgnoreGroupsBox, kind() == kNetObjectUser);
        enable({kNextButton, kPreviousButton}, false);
    }

    void onClick(int id) override {
        switch (id) {
        case kFindButton: return findFirst();
        case kNextButton: return find(kCfgNext);
        case kPreviousButton: return find(kCfgPrevious);
        case kBrowseButton: return browse();
        }
    }

    NetObjectType kind() const {
        return static_cast<NetObjectType>(list(kKindCombo).selectedData().value_or(kNetObjectUser));
    }

    void findFirst() {
        if (!module()) return;
        TSO_OBJECT sought;
        sought.type = kind();
        sought.name.assignCut(text(kNameEdit));
        block().targets = {sought};
        block().appName = module()->application;
        enable({kNextButton, kPreviousButton}, false);
        find(kCfgFirst);
    }

    void find(CfgFlag direction) {
        const bool ignoresGroups = kind() == kNetObjectUser && isChecked(kIgnoreGroupsBox);
        if (!get(kCfgFindTarget | direction | (ignoresGroups ? kCfgIgnoreGroups : 0u)))
            return setText(kResultText, kCannotReadText);
        if (block().found()) {
            setText(kResultText,
                    describeMatch(block().targets[static_cast<std::size_t>(block().searchResult)]));
            return enable({kNextButton, kPreviousButton});
        }
        setText(kResultText, "The requested item was not found.");
        enable(block().searchResult == kCfgEndBackward ? kPreviousButton : kNextButton, false);
    }

    std::string describeMatch(const TSO_OBJECT& match) {
        if (match.type != kind())
            return formatText("The user: %s was found in group: %s\\%s in the configuration called '%s'.",
                              text(kNameEdit), match.server, match.name, block().description);
        return formatText("The %s: %s was found for server: %s in the configuration called '%s'.",
                          list(kKindCombo).selectedText(), nameOf(match), match.server, block().description);
    }

    void browse() {
        const auto chosen = Net_SelectObjects({.owner = handle(), .title = kTitle, .single = true});
        if (!chosen || chosen->empty()) return;
        list(kKindCombo).selectData(chosen->front().type);
        setText(kNameEdit, nameOf(chosen->front()));
        onChange(kNameEdit);
    }

    int firstModule_;
};

}  // namespace
}  // namespace tefcfg

int TEFFINDTARGET(HWND owner, std::uint16_t module, std::uint16_t value) {
    (void)Net_Init();  // Without a network there are merely no names to offer.
    const ScopeExit closeNetwork([] { (void)Net_Done(); });
    tefcfg::SearchDialog(module, value).run(owner);
    return 0;
}

}  // namespace tamrel
