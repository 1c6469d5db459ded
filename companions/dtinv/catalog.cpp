/*
 * Builds the list of fields that the rest of the module looks up, shows, sorts and filters by.
 * Three functions append to one vector through FieldsOf helpers, whose chained calls each push a
 * Field with a closure that turns an item's bytes into a Value. The order of these calls is the
 * order of the finished list, and other code depends on it: listFields groups neighbours that
 * share a tag, and DtInv_CompareRecords takes a place in the list. The first call of catalog()
 * runs all this once.
 */
#include "catalog.h"

#include "base/format.h"
#include "velkrnl/international.h"

namespace tamrel::dtinv {
namespace {

using namespace invdb;

// The bits are 1, 8 and 2, so the mask is 11. Of kInvAllPlatforms it leaves out only
// kInvMacintosh.
constexpr std::uint16_t kPcPlatforms = kInvDos | kInvWindows | kInvOs2;

/// Collects the fields of one kind of item. A getter is a member of the item or a function of it.
template <class Item>
class FieldsOf {
public:
    // The category and `repeats` go into each field added through this object. The object itself
    // may be a temporary, since the closures capture copies and never refer to it.
    FieldsOf(std::vector<Field>& fields, Category category, bool repeats = false)
        : fields_(fields), category_(category), repeats_(repeats) {}

    // std::invoke lets the getter be a member pointer or a lambda. `number` stays 0 here, so text
    // fields have to be sorted and compared by their text.
    FieldsOf& text(std::string name, auto getter, std::string example = {}) {
        return add(std::move(name), Field::kText, std::move(example),
                   [=](const Item& item) { return Value{shownText(std::invoke(getter, item))}; });
    }

    // The unit goes into the text only: 540 with " MB" gives the text "540 MB" and the number 540,
    // which is what conditions and sort keys use.
    FieldsOf& number(std::string name, auto getter, std::string unit = {}, std::string example = "2") {
        return add(std::move(name), Field::kNumber, std::move(example), [=](const Item& item) {
            const std::int64_t number = std::invoke(getter, item);
            return Value{std::to_string(number) + unit, number};
        });
    }

    // The getter's result type picks the branch at compile time. A type with date() is shown with
    // its time; a bare date is shown alone and counted in seconds from its midnight. An invalid
    // date gives an empty text, and that text, not the number, tells other code that the moment is
    // missing.
    FieldsOf& moment(std::string name, auto getter) {
        return add(std::move(name), Field::kMoment, {}, [=](const Item& item) {
            const auto stored = std::invoke(getter, item);
            if constexpr (requires { stored.date(); })
                return Value{momentText(stored), stored.toDateTime().toSeconds()};
            else
                return Value{stored.isValid() ? Krnl_DateFormat(stored) : "",
                             Timestamp::join(stored, {}).toDateTime().toSeconds()};
        });
    }

    /// A number that the list does not cover is shown as it is.
    FieldsOf& choice(std::string name, std::uint8_t Item::*member, std::vector<std::string> names) {
        // The closure takes its own copy of `names` here, so this has to come before the move
        // below; after it, the copy would be empty and each value would show as a bare number.
        // With the bus names, 5 shows as "PCI" and 7 as "7".
        text(std::move(name), [=](const Item& item) {
            return item.*member < names.size() ? names[item.*member] : std::to_string(item.*member);
        });
        // A field with choices is offered for equality conditions only, and DTINV_ENUMFIELDVALUES
        // hands the names out.
        fields_.back().choices = std::move(names);
        return *this;
    }

    /// Says which platforms have the field that was added last.
    FieldsOf& onlyOn(std::uint16_t platforms) {
        // This affects one field, not the rest of the chain, so BIOS and BIOS Date each need a
        // call of their own. Fields without it keep kInvAllPlatforms.
        fields_.back().platforms = platforms;
        return *this;
    }

private:
    FieldsOf& add(std::string name, Field::Kind kind, std::string example, auto valueOf) {
        // Stored bytes may differ in length from Item. Extra bytes are ignored, and fewer bytes
        // fill only the front of the item. The Value owns its text, so nothing refers to the local
        // item after the return.
        const auto read = [valueOf](ByteView bytes) {
            Item item;
            std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof item), writableBytesOf(item).begin());
            return valueOf(item);
        };
        // The initializers follow the order of Field's members. `choices` and `platforms` come
        // last there and keep their defaults until choice() or onlyOn() sets them.
        fields_.push_back({category_, std::move(name), kind, Item::kTag, read, std::move(example), repeats_});
        return *this;
    }

    std::vector<Field>& fields_;
    Category category_;
    bool repeats_;
};

// Two upper-case digits for each byte, first byte first: 02 00 5A 00 01 25 becomes "02005A000125".
std::string nodeText(const AdministrativeItem& item) {
    const auto& node = item.node;
    return formatText("%02X%02X%02X%02X%02X%02X", node[0], node[1], node[2], node[3], node[4], node[5]);
}

// The administrative page lists its rows in the order of these calls.
void addAdministrative(std::vector<Field>& fields) {
    using Item = AdministrativeItem;
    // This helper has a name because it is used again below, after the fields of the workstation
    // header, which belong between the dates and the notes.
    FieldsOf<Item> administrative(fields, kAdministrative);
    administrative.text("Login Site ID", &Item::loginSiteId, "ABC")
        .text(
            "Network Number", [](const Item& item) { return formatText("%08lX", item.network); }, "0000002A")
        .text("Station Address", nodeText, "02005A000125")
        .text("Machine Name", &Item::machineName)
        .text("Last Login Name", &Item::loginName, "ALICE")
        .text("Full Name", &Item::fullName)
        .text("Department", &Item::department)
        .text("Location", &Item::location)
        .moment("First Inventory", &Item::firstInventory);
    FieldsOf<WorkstationHeader>(fields, kAdministrative)
        .moment("Last Inventory", [](const WorkstationHeader& item) { return item.header.lastInventory; })
        .text("Owning Site ID", &WorkstationHeader::siteId, "ABC");
    administrative.text("Notes", &Item::notes);
    // Each closure captures its own n. The name has to come from customFieldName, because the
    // site's labels are stored under the same names.
    for (std::size_t n = 0; n < kCustomFieldCount; ++n)
        administrative.text(customFieldName(n), [n](const Item& item) { return item.customFields[n]; });
    for (std::size_t n = 0; n < kPropertyTagCount; ++n)
        FieldsOf<PropertyTagsItem>(fields, kAdministrative)
            .text(propertyTagName(n), [n](const PropertyTagsItem& item) { return item.tags[n]; });
}

// Several items share the category kSystem. The fields of one item have to stay next to each
// other, or listFields would split them into separate groups.
void addHardware(std::vector<Field>& fields) {
    FieldsOf<SystemItem>(fields, kSystem)
        .text("System Vendor", &SystemItem::vendor)
        .text("Model Name", &SystemItem::model)
        .text("Serial Number", &SystemItem::serialNumber)
        .text("BIOS", &SystemItem::bios)
        .onlyOn(kPcPlatforms)
        .moment("BIOS Date", &SystemItem::biosDate)
        .onlyOn(kPcPlatforms);
    // Conventional and extended memory are not offered for OS/2 either, while the total has no
    // restriction.
    FieldsOf<MemoryItem>(fields, kSystem)
        .number("Conventional Memory", &MemoryItem::conventional, " KB", "640")
        .onlyOn(kInvDos | kInvWindows)
        .number("Extended Memory", &MemoryItem::extended, " KB", "7168")
        .onlyOn(kInvDos | kInvWindows)
        .number("Total Memory", &MemoryItem::total, " KB", "8192");
    FieldsOf<PortsItem>(fields, kSystem)
        .number("Serial Ports", &PortsItem::serialCount)
        .number("Parallel Ports", &PortsItem::parallelCount)
        .onlyOn(kPcPlatforms);
    // Each index of the tag is one drive. With C: and D: each of these fields has two values, and
    // Drive reads "C:, D:" in a table window.
    FieldsOf<DriveItem>(fields, kSystem, true)
        .text("Drive", &DriveItem::name, "C:")
        .number("Drive Size", &DriveItem::megabytes, " MB", "540")
        .number("Free Space", &DriveItem::freeMegabytes, " MB", "50");
    // The stored number is the place in the list of names, so a new name can only go at the end:
    // one put before "PCI" would rename the stored 5.
    FieldsOf<ProcessorItem>(fields, kCpu)
        .text("CPU", &ProcessorItem::name, "80486DX")
        .number("Clock Speed", &ProcessorItem::megahertz, " MHz", "66")
        .choice("Bus Type", &ProcessorItem::bus, {"Unknown", "ISA", "EISA", "MCA", "VESA", "PCI"})
        .choice("Coprocessor", &ProcessorItem::hasCoprocessor, {"No", "Yes"});
    FieldsOf<NetworkItem>(fields, kNetwork)
        .text("Adapter", &NetworkItem::adapter)
        .text("Client", &NetworkItem::client)
        .text("Protocols", &NetworkItem::protocols)
        .text("IP Address", &NetworkItem::ipAddress, "10.0.0.20")
        .text("Primary Server", &NetworkItem::primaryServer);
}

// No field has the category kTrackedFiles, so DtInv_EnumFields finds none for it. The page's rows
// come from listTrackedFiles instead.
void addSoftware(std::vector<Field>& fields) {
    FieldsOf<OperatingSystemItem>(fields, kOperatingSystem)
        .text("Operating System", &OperatingSystemItem::name, "MS-DOS 6.22")
        .text("Windows Version", &OperatingSystemItem::windowsVersion, "3.11")
        .onlyOn(kInvWindows)
        .number("System Files", &OperatingSystemItem::systemFileCount);
    FieldsOf<EnvironmentItem>(fields, kOperatingSystem, true)
        .text("Environment", &EnvironmentItem::variable, "TEMP=C:\\TEMP")
        .onlyOn(kPcPlatforms);
    FieldsOf<SoftwareItem>(fields, kSoftware)
        .moment("Last Scan", &SoftwareItem::lastScan)
        .number("Applications Found", &SoftwareItem::applicationCount)
        .number("Unknown Files", &SoftwareItem::unknownCount);
    FieldsOf<ChangeLogItem>(fields, kChanges)
        .number("Change Records", &ChangeLogItem::recordCount)
        .moment("Logged Since", [](const ChangeLogItem& item) {
            // The item keeps date and time apart; joined, they take the branch of moment() that
            // shows both.
            return Timestamp::join(item.clearedDate, item.clearedTime);
        });
}

}  // namespace

const std::vector<Field>& catalog() {
    // The list never changes once it is built, so the pointers that findField returns stay valid.
    // The three calls follow the order of Category.
    static const std::vector<Field> fields = [] {
        std::vector<Field> all;
        addAdministrative(all);
        addHardware(all);
        addSoftware(all);
        return all;
    }();
    return fields;
}

}  // namespace tamrel::dtinv
