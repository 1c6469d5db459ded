#include "select_dialog.h"

#include <algorithm>

#include "base/format.h"
#include "base/text.h"
#include "object_kinds.h"
#include "velnet/network.h"
#include "velutil/help.h"

namespace tamrel::velnet_ui {
namespace {

constexpr int kNameLabel = 110;
constexpr int kListLines = 12;
constexpr int kListWidth = 32;
constexpr int kInventoryWidth = 56;
constexpr std::string_view kInventoryKind = "Workstations in the inventory";
constexpr int kLongestName = sizeof(TSO_OBJECT::name) - 1;

DialogTemplate selectLayout(const NETSELECTOBJECTS& request) {
    using namespace ui;
    const ListBox available = ListBox{kNetAvailableList}.lines(kListLines).width(kListWidth);
    const Column offer{Form{{"S&how:", ComboBox{kNetKindCombo}}, {"Ser&ver:", ComboBox{kNetServerCombo}}},
                       request.single ? available : available.multiple(),
                       Panel{kNetInventoryPlace}.lines(kListLines).width(kInventoryWidth).hidden(),
                       Form{{Label{kNameLabel, "&Name:"}, Edit{kNetNameEdit}.limit(kLongestName)}}};
    const Buttons closing{Ok{}, Cancel{}, Help{IDHELP, "Help"}};
    if (request.single) return {request.title, Column{offer, closing}, Icon::Network};

    const Column moving{Stretch{}, Button{kNetAddButton, "&Add >"}, Button{kNetRemoveButton, "< &Remove"},
                        Stretch{}};
    const ListBox selected =
        ListBox{kNetSelectedList}.columns({"Name", "Server"}).multiple().width(kListWidth + 8);
    return {request.title,
            Column{Row{Group{"Available", offer}.stretch(), moving, Group{"&Selected", selected}.stretch()},
                   closing},
            Icon::Network};
}

std::vector<std::string> namesOnOffer(NetObjectType type, std::string_view server) {
    switch (type) {
    case kNetObjectUser: return Net_UsersEnum(server);
    case kNetObjectGroup: return Net_GroupsEnum(server);
    case kNetObjectServer: return Net_ServersEnum();
    default: return {Net_AddressToText(Net_GetNodeAddress())};
    }
}

bool isSameObject(const TSO_OBJECT& a, const TSO_OBJECT& b) {
    return a.type == b.type && equalIgnoringCase(Net_ObjectToText(a), Net_ObjectToText(b)) &&
           (!belongsToServer(a.type) || equalIgnoringCase(a.server.view(), b.server.view()));
}

}  // namespace

SelectDialog::SelectDialog(const NETSELECTOBJECTS& request)
    : Dialog(selectLayout(request)), request_(request), selected_(request.selection) {}

void SelectDialog::onInit() {
    const ListControl kinds = list(kNetKindCombo);
    for (const ObjectKind& kind : kObjectKinds)
        if ((request_.kinds & kind.selectBit) != 0) kinds.add(kind.plural, kind.type, kind.icon);
    if ((request_.kinds & kSelectWorkstations) != 0 && InventoryList::isAvailable())
        kinds.add(kInventoryKind, kNetObjectAddress, Icon::Workstation);
    kinds.select(0);
    fillServers();
    showAvailable();
    showSelected();
    focus(kNetAvailableList);
}

void SelectDialog::fillServers() {
    const ListControl servers = list(kNetServerCombo);
    for (const std::string& server : Net_ServersEnum()) servers.add(server, 0, Icon::Server);
    const std::string first = request_.server.empty() ? Net_GetPrimaryServer() : request_.server;
    if (!servers.select(servers.find(first))) servers.select(servers.add(first, 0, Icon::Server));
    show(kNetServerCombo, (request_.kinds & (kSelectUsers | kSelectGroups)) != 0);
}

NetObjectType SelectDialog::shownType() const {
    return static_cast<NetObjectType>(list(kNetKindCombo).selectedData().value_or(kNetObjectNone));
}

bool SelectDialog::showsInventory() const {
    return list(kNetKindCombo).selectedText() == kInventoryKind;
}

void SelectDialog::showAvailable() {
    if (showsInventory() && !inventory_) inventory_.emplace(handle(), kNetInventoryPlace, kNetInventoryTable);
    show(kNetAvailableList, !showsInventory());
    show(kNetInventoryPlace, showsInventory());

    const NetObjectType type = shownType();
    const std::string server = list(kNetServerCombo).selectedText();
    available_.clear();
    list(kNetAvailableList).clear();
    for (const std::string& name : namesOnOffer(type, server)) {
        const std::optional<TSO_OBJECT> object = Net_MakeObject(type, name, server);
        if (!object) continue;
        available_.push_back(*object);
        Net_AddListItem(list(kNetAvailableList), *object);
    }
    enable(kNetServerCombo, belongsToServer(type));
    setText(kNameLabel, type == kNetObjectAddress ? "A&ddress:" : "&Name:");
    setText(kNetNameEdit, {});
    enableButtons();
}

void SelectDialog::showSelected() {
    const ListControl shown = list(kNetSelectedList);
    shown.clear();
    for (const TSO_OBJECT& object : selected_) {
        const std::string_view server = belongsToServer(object.type) ? object.server.view() : "";
        shown.add(formatText("%s\t%s", Net_ObjectToText(object), server), 0, iconOf(object));
    }
    enableButtons();
}

void SelectDialog::enableButtons() {
    const bool typed = !trim(text(kNetNameEdit)).empty();
    const bool anyMarked = typed || list(kNetAvailableList).selection() != ListControl::kNone ||
                           (showsInventory() && inventory_ && inventory_->table().selection().count > 0);
    enable(request_.single ? IDOK : kNetAddButton, anyMarked);
    enable(kNetRemoveButton, list(kNetSelectedList).selection() != ListControl::kNone);
    if (!request_.single) setDefaultButton(typed ? kNetAddButton : IDOK);
}

bool SelectDialog::onCommand(int id, int code) {
    if (id != kNetInventoryTable) return Dialog::onCommand(id, code);
    if (code == kTableRowOpened) onDoubleClick(kNetAvailableList);
    if (code == kTableSelectionChanged && inventory_ && inventory_->table().selection().count > 0)
        setText(kNetNameEdit, {});
    enableButtons();
    return true;
}

// Either a name is typed or objects on offer are marked, never both.
void SelectDialog::onChange(int id) {
    if (id == kNetKindCombo || id == kNetServerCombo) showAvailable();
    if (id == kNetAvailableList) setText(kNetNameEdit, {});
    if (id == kNetNameEdit) list(kNetAvailableList).select(ListControl::kNone);
    if (id == kNetNameEdit && inventory_) inventory_->table().select({});
    enableButtons();
}

// Nothing, after saying why, when what is typed names no object.
std::optional<std::vector<TSO_OBJECT>> SelectDialog::marked() {
    std::vector<TSO_OBJECT> objects;
    for (const int index : list(kNetAvailableList).selections()) objects.push_back(available_[index]);
    const std::string name(trim(text(kNetNameEdit)));
    if (name.empty()) return showsInventory() ? inventory_->selectedObjects() : objects;

    const int known = list(kNetAvailableList).find(name);
    const std::optional<TSO_OBJECT> typed =
        known != ListControl::kNone ? available_[known]
                                    : Net_MakeObject(shownType(), name, list(kNetServerCombo).selectedText());
    if (typed) return std::vector{*typed};
    refuse(kNetNameEdit, shownType() == kNetObjectAddress
                             ? formatText("Enter the address as network and node, such as %s.",
                                          Net_AddressToText(Net_GetNodeAddress()))
                             : "This name cannot be used.");
    return {};
}

bool SelectDialog::addMarked() {
    std::optional<std::vector<TSO_OBJECT>> added = marked();
    if (!added) return false;
    std::erase_if(*added, [this](const TSO_OBJECT& object) {
        return std::ranges::any_of(selected_,
                                   [&](const TSO_OBJECT& held) { return isSameObject(held, object); });
    });
    if (!added->empty() && request_.mayHold && !request_.mayHold(handle(), selected_.size() + added->size()))
        return false;
    selected_.insert(selected_.end(), added->begin(), added->end());
    setText(kNetNameEdit, {});
    showSelected();
    return true;
}

void SelectDialog::removeMarked() {
    std::vector<int> indexes = list(kNetSelectedList).selections();
    std::ranges::sort(indexes, std::greater());
    for (const int index : indexes) selected_.erase(selected_.begin() + index);
    focus(kNetSelectedList);
    showSelected();
}

void SelectDialog::onClick(int id) {
    if (id == kNetAddButton) addMarked();
    if (id == kNetRemoveButton) removeMarked();
}

void SelectDialog::onDoubleClick(int id) {
    if (request_.single) return onOk();
    onClick(id == kNetAvailableList ? kNetAddButton : kNetRemoveButton);
}

void SelectDialog::onOk() {
    if (request_.single) {
        std::optional<std::vector<TSO_OBJECT>> chosen = marked();
        if (!chosen || chosen->empty()) return;
        selected_ = *std::move(chosen);
    } else if (!trim(text(kNetNameEdit)).empty() && !addMarked()) {
        return;
    }
    end(IDOK);
}

void SelectDialog::onHelp() {
    Util_HelpShowTopic(handle(), request_.helpContext);
}

}  // namespace tamrel::velnet_ui
