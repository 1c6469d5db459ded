// The sample workstations. Each follows from its number alone.

#include <map>

#include "base/file_system.h"
#include "base/format.h"
#include "invdb/builder.h"
#include "tautil/codec.h"

namespace tamrel::invdb {
namespace {

struct Model {
    const char* vendor;
    const char* name;
    const char* processor;
    std::uint16_t megahertz;
    std::uint8_t bus;
    std::uint32_t memoryMegabytes;
    std::uint32_t diskMegabytes;
};

constexpr Model kModels[] = {
    {"Alder Systems", "DeskLine 433", "80486DX", 33, 1, 8, 340},
    {"Alder Systems", "DeskLine 590", "Pentium", 90, 5, 16, 1080},
    {"Borealis", "Polar 325", "80386SX", 25, 1, 4, 120},
    {"Borealis", "Polar 466", "80486DX2", 66, 4, 8, 540},
    {"Corvid Computers", "Rook Tower", "Pentium", 133, 5, 32, 2100},
    {"Corvid Computers", "Jay Notebook", "80486DX4", 100, 1, 12, 810},
    {"Dunmore", "Office 57", "80486SX", 25, 3, 8, 212},
};
constexpr const char* kFirstNames[] = {"Alice", "Bob",  "Carol", "Dave",  "Erin",  "Frank", "Grace",
                                       "Hugo",  "Ines", "Jon",   "Karin", "Louis", "Maya"};
constexpr const char* kLastNames[] = {"Abbott", "Brandt", "Castro", "Dunn",  "Ellis", "Fox",
                                      "Gray",   "Holm",   "Ito",    "Jones", "Kerr"};
constexpr const char* kDepartments[] = {"Sales",       "Sales",    "Engineering",
                                        "Engineering", "Accounts", "Support"};
constexpr const char* kAdapters[] = {"Ethernet, 16-bit", "Ethernet, bus master", "Token Ring 16/4"};
constexpr const char* kSystems[] = {"MS-DOS 6.22", "MS-DOS 6.20", "MS-DOS 6.22", "MS-DOS 5.00"};
constexpr const char* kWindowsVersions[] = {"3.11", "3.10", "3.11"};

constexpr std::uint32_t kFirstNetwork = 0x2A;
constexpr std::uint32_t kKilobytesPerMegabyte = 1024;
constexpr std::uint16_t kConventionalKilobytes = 640;
constexpr Timestamp kInstalled{94, 5, 31, 6, 22, 0};

template <class T, std::size_t Count>
const T& pick(const T (&choices)[Count], int number) {
    return choices[static_cast<std::size_t>(number) % Count];
}

template <std::size_t Size>
FixedText<Size> fixed(std::string_view text) {
    FixedText<Size> field;
    field.assignCut(text);
    return field;
}

Timestamp daysAgo(int days, int number) {
    const int seconds = days * kSecondsPerDay + number % 97 * 211;
    return Timestamp::from(Clock::localNow().plusSeconds(-seconds));
}

AdministrativeItem administrative(int number, std::string_view siteId) {
    const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
    const std::string firstName = pick(kFirstNames, number), lastName = pick(kLastNames, number);
    const bool isFirstOfName = number < static_cast<int>(std::size(kFirstNames));
    AdministrativeItem item{
        .network = kFirstNetwork,
        .node = {0x02, 0x00, 0x5A, byte(number >> 8), byte(number), byte(number * 37)},
        .machineName = fixed<51>(formatText("PC%03d", number + 101)),
        .firstInventory = daysAgo(200 + number % 150, number),
        .department = fixed<51>(pick(kDepartments, number)),
        .location = fixed<51>(formatText("Room %d%02d", 1 + number % 3, 1 + number % 17)),
        .loginName = fixed<129>(toUpper(isFirstOfName ? firstName : firstName.substr(0, 1) + lastName)),
        .fullName = fixed<129>(firstName + " " + lastName),
        .loginSiteId = fixed<4>(siteId)};
    item.customFields[0].assignCut(formatText("Extension %d", 200 + number));
    if (number % 6 == 0) item.notes.assignCut("The fan is noisy.\r\nDue for replacement next year.");
    return item;
}

MemoryItem memory(std::uint32_t megabytes) {
    const std::uint32_t extended = (megabytes - 1) * kKilobytesPerMegabyte;
    return {.conventional = kConventionalKilobytes,
            .extended = extended,
            .total = extended + kConventionalKilobytes};
}

void addHardware(WorkstationBuilder& workstation, int number) {
    const Model& model = pick(kModels, number);
    const std::string_view processor = model.processor;
    PropertyTagsItem tags;
    for (int tag = 0; tag < 4; ++tag) tags.tags[tag].assignCut(formatText("A-%05d", 1000 + number * 4 + tag));
    workstation
        .item(SystemItem{fixed<41>(model.vendor),
                         fixed<41>(model.name),
                         fixed<41>(formatText("%c%07d", model.vendor[0], 481516 + number * 2342)),
                         fixed<41>(formatText("%s %d.0%d", model.vendor, 1 + number % 2, number % 5)),
                         {static_cast<std::uint8_t>(1 + number % 12), 15, 94}})
        .item(ProcessorItem{fixed<21>(processor), model.megahertz, model.bus, !processor.ends_with("SX")})
        .item(PortsItem{.serialCount = static_cast<std::uint8_t>(1 + number % 2), .parallelCount = 1})
        .item(memory(model.memoryMegabytes))
        .item(NetworkItem{
            .adapter = fixed<81>(pick(kAdapters, number)),
            .client = fixed<81>("DOS requester 1.20"),
            .protocols = fixed<41>("IPX, TCP/IP"),
            .ipAddress = fixed<17>(formatText("10.0.%d.%d", number / 200 % 256, 20 + number % 200)),
            .primaryServer = fixed<129>(number % 4 == 3 ? "ARCHIVE" : "MAIN")})
        .item(tags)
        .item(DriveItem{fixed<3>("C:"), model.diskMegabytes,
                        model.diskMegabytes * (3 + number * 7 % 60) / 100});
    if (number % 5 == 0) workstation.item(DriveItem{fixed<3>("D:"), 540, 498}, 1);
}

void addSystem(WorkstationBuilder& workstation, int number) {
    const std::string user = administrative(number, "").loginName.str();
    const std::string variables[] = {"PATH=C:\\DOS;C:\\WINDOWS", "TEMP=C:\\TEMP", "USER=" + user};
    std::string autoexec = "@ECHO OFF\r\n";
    std::uint16_t index = 0;
    for (const std::string& variable : variables) {
        workstation.item(EnvironmentItem{fixed<256>(variable)}, index++);
        autoexec += "SET " + variable + "\r\n";
    }
    const std::string config = formatText(
        "DEVICE=C:\\DOS\\HIMEM.SYS\r\nDOS=HIGH,UMB\r\nFILES=%d\r\nBUFFERS=20\r\n", 30 + number % 4 * 10);
    const char* const windows = pick(kWindowsVersions, number);
    workstation.item(OperatingSystemItem{fixed<41>(pick(kSystems, number)), fixed<41>(windows), {}})
        .systemFile("C:\\DOS\\HIMEM.SYS", 29136, {kInstalled, fixed<33>("3.10")})
        .systemFile("C:\\WINDOWS\\SYSTEM\\VGA.DRV", 73200, {kInstalled, fixed<33>(windows)})
        .trackedFile("C:\\AUTOEXEC.BAT", autoexec + "WIN\r\n", daysAgo(40, number), attribute::kArchive)
        .trackedFile("C:\\CONFIG.SYS", config, daysAgo(60, number), attribute::kArchive);
}

void addSoftware(WorkstationBuilder& workstation, int number,
                 std::span<const SampleApplication> applications) {
    std::map<std::string, std::vector<std::uint32_t>> directories;
    for (const SampleApplication& application : applications)
        directories[application.directory].push_back(application.id);
    int place = 0;
    for (const auto& [directory, ids] : directories) {
        if ((number + place) % (2 + place % 3) == 0) workstation.applications(directory, ids);
        ++place;
    }
}

void addChanges(WorkstationBuilder& workstation, int number) {
    const std::uint32_t megabytes = pick(kModels, number).memoryMegabytes;
    ItemList upgrade;
    setItem(upgrade, memory(megabytes), 0);
    setItem(upgrade, memory(megabytes / 2), 1);
    workstation.changeSet(daysAgo(30, number), {upgrade});
}

}  // namespace

std::string sampleKey(int number) {
    const AdministrativeItem item = administrative(number, "");
    std::string key = formatText("%08lX", item.network);
    for (const std::uint8_t byte : item.node) key += formatText("%02X", byte);
    return key;
}

WorkstationBuilder sampleWorkstation(int number, std::string_view siteId,
                                     std::span<const SampleApplication> applications) {
    WorkstationBuilder workstation(sampleKey(number), siteId,
                                   number % 2 ? kCompressionNone : kCompressionDeflate);
    workstation.takenAt(daysAgo(number % 9, number)).item(administrative(number, siteId));
    addHardware(workstation, number);
    addSystem(workstation, number);
    addSoftware(workstation, number, applications);
    if (number % 3 == 0) addChanges(workstation, number);
    return workstation;
}

Status addSampleWorkstations(const std::string& path, int count, std::string_view siteId,
                             std::span<const SampleApplication> applications) {
    const Status failure = Status::about(path, Error::kWriteFault);
    const DbSession session;
    Database database;
    if (!fileExists(path) && !createInventory(path)) return failure;
    if (!database.open(session, path, kSharedOpenFlags, kInventoryFile)) return failure;
    Store store(database);
    FileLock lock(database);
    for (int number = 0; number < count; ++number)
        TAMREL_TRY(sampleWorkstation(number, siteId, applications).addTo(store));
    return lock.release() ? Status() : failure;
}

}  // namespace tamrel::invdb
