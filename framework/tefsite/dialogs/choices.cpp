/*
 * Turns a site's network type and time zone into names and lets the user pick others. Both choices
 * run through one list dialog, which hands back the number of the chosen line, or nothing when the
 * user cancels. Places in the two tables are part of the values that callers pass in and get back,
 * so entries must keep their order.
 */
#include "dialogs/choices.h"

#include <algorithm>

#include "dialogs/site_dialog.h"
#include "tefsite/tefsite.h"
#include "velnet/network.h"

namespace tamrel {
namespace tefsite {
namespace {

// Several names share one code, so a full value holds the code in its low word and the place in
// the table in its high word.
struct NamedNetwork {
    NetworkType code;
    const char* name;
};

/// The places are stored. The first is not offered.
constexpr NamedNetwork kNetworks[] = {
    {kNetworkNone, "Auto-Detect"},
    {kNetworkNetWare, "NetWare 2.x / 3.x"},
    {kNetworkNetWareDirectory, "NetWare Directory Services"},
    {kNetworkLanManager, "Windows NT"},
    {kNetworkLanManager, "LAN Manager"},
    {kNetworkVines, "Banyan Vines"},
    {kNetworkLanManager, "DEC Pathworks"},
    {kNetworkLanManagerDomains, "LAN Manager/NT Domains"},
};

// The place is the zone's number: 0 is GMT-11:00, 11 is GMT and 23 is GMT+12:00.
constexpr const char* kTimeZones[] = {
    "(GMT-11:00) Midway Island, Samoa",
    "(GMT-10:00) Hawaii",
    "(GMT-09:00) Alaska",
    "(GMT-08:00) Pacific Time (US & Canada)",
    "(GMT-07:00) Mountain Time (US & Canada)",
    "(GMT-06:00) Central Time (US & Canada)",
    "(GMT-05:00) Eastern Time (US & Canada)",
    "(GMT-04:00) Atlantic Time (Canada)",
    "(GMT-03:00) Brasilia, Buenos Aires",
    "(GMT-02:00) Mid-Atlantic",
    "(GMT-01:00) Azores, Cape Verde",
    "(GMT) London, Dublin, Lisbon",
    "(GMT+01:00) Paris, Berlin, Rome",
    "(GMT+02:00) Athens, Cairo, Helsinki",
    "(GMT+03:00) Moscow, Nairobi, Riyadh",
    "(GMT+04:00) Abu Dhabi, Muscat",
    "(GMT+05:00) Karachi, Tashkent",
    "(GMT+06:00) Dhaka",
    "(GMT+07:00) Bangkok, Hanoi, Jakarta",
    "(GMT+08:00) Beijing, Perth, Singapore",
    "(GMT+09:00) Tokyo, Seoul",
    "(GMT+10:00) Sydney, Melbourne, Guam",
    "(GMT+11:00) Solomon Islands, New Caledonia",
    "(GMT+12:00) Wellington, Auckland",
};

/// 0 for a type that is not listed.
int placeOf(std::uint32_t type) {
    // A high word is taken as the place itself if the table reaches that far; 8 or more counts as
    // not listed.
    if (HIWORD(type) != 0) return HIWORD(type) < std::size(kNetworks) ? HIWORD(type) : 0;
    // A bare code finds the first entry that has it, so kNetworkLanManager alone gives place 3,
    // "Windows NT".
    const NamedNetwork* const found = std::ranges::find(kNetworks, LOWORD(type), &NamedNetwork::code);
    return found == std::end(kNetworks) ? 0 : static_cast<int>(found - kNetworks);
}

/// Lets the user choose one line of a list.
class ChoiceDialog : public SiteDialog {
public:
    ChoiceDialog(DialogId id, const char* title, const char* label, int listId,
                 std::vector<std::string> lines)
        : SiteDialog(id, layout(title, label, ui::ListBox{listId}.items(std::move(lines)))),
          listId_(listId) {}

    std::optional<int> choose(HWND owner, int first) {
        choice_ = first;
        return run(owner) == IDOK ? std::optional(choice_) : std::nullopt;
    }

private:
    // Static because it runs for the base class, before listId_ and choice_ are set.
    static DialogTemplate layout(const char* title, const char* label, const ui::ListBox& list) {
        using namespace ui;
        return {title,
                Column{Label{label}, list.width(44).lines(10), Buttons{Ok{}, Cancel{}, Help{kHelpButton}}}};
    }

    void onInit() override {
        // The first line stands in when the line asked for cannot be selected.
        if (!list(listId_).select(choice_)) list(listId_).select(0);
    }

    void onOk() override {
        choice_ = list(listId_).selection();
        // Without a selection the dialog stays open, so choose() never returns kNone.
        if (choice_ != ListControl::kNone) end(IDOK);
    }

    void onDoubleClick(int) override { onOk(); }

    int listId_;
    int choice_ = 0;
};

}  // namespace

std::string networkTypeName(std::uint32_t type) {
    return kNetworks[placeOf(type)].name;
}

std::optional<std::uint32_t> chooseNetworkType(HWND owner, std::uint32_t type) {
    std::vector<std::string> names;
    for (const NamedNetwork& network : std::span(kNetworks).subspan(1)) names.push_back(network.name);
    const std::optional<int> line =
        ChoiceDialog(kNetworkTypeDialog, "Network Type for Site", "&Network Type:", kNetworkTypeList, names)
            .choose(owner, placeOf(type) - 1);
    if (!line) return std::nullopt;
    return static_cast<std::uint32_t>(MAKELONG(kNetworks[*line + 1].code, *line + 1));
}

std::string timeZoneName(int zone) {
    return zone < std::ssize(kTimeZones) ? kTimeZones[zone] : "";
}

std::optional<int> chooseTimeZone(HWND owner, int zone) {
    return ChoiceDialog(kTimeZoneDialog, "Time Zone for Site", "Time &Zone:", kTimeZoneList,
                        {std::begin(kTimeZones), std::end(kTimeZones)})
        .choose(owner, zone);
}

}  // namespace tefsite

bool TASITE_GETNETWORKTYPE(SITE_STRUCT& site, HWND owner) {
    // The list starts on the type that the network reports, not on the one in the record. A
    // cancelled choice leaves the record as it was.
    const std::optional<std::uint32_t> type = tefsite::chooseNetworkType(owner, Net_GetNetworkType());
    if (type) site.Site_NetType = LOWORD(*type);
    return type.has_value();
}

}  // namespace tamrel
