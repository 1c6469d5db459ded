/*
 * Writes one small database for each kind, with records that refer to each other by id. Each write
 * function opens an OldFile, adds its fixed records, lets `more` add others, and finishes the file
 * by returning, when the OldFile is destroyed. The helpers build the stored fields by hand, in
 * order and at fixed offsets, so they do not depend on the converter's row types. The workstation
 * helpers are public, so a test can add further stations through `more`.
 */
#include "taconv_testing/samples.h"

#include "base/format.h"
#include "base/text.h"

namespace tamrel::release150 {
namespace {

const Bytes kStation = {0x2A, 0, 0, 0, 0x00, 0x80, 0xC7, 0x12, 0x34, 0x56};
// The same address as kStation in text form: the first four bytes, low byte first, then a colon
// and the other six. Change both together, as the log's keys use the text and its records the
// bytes.
constexpr const char* kStationText = "0000002A:0080C7123456";
const Field kAddress = B(kStation, 26);
const Field kDate = B({3, 14, 95});
const Field kTime = B({9, 30, 5});
// Holds the values of kDate in another order, followed by those of kTime.
const Field kMoment = B({95, 3, 14, 9, 30, 5});
const Field kReserved = B({}, 4);

// Always eight digits, so joined keys keep their parts at fixed places and sort by number: 60
// gives "0000003c".
std::string hex(std::uint32_t number) {
    return formatText("%08lx", number);
}

void addJob(OldFile& file, std::uint32_t id, std::uint8_t priority, const char* title,
            std::uint32_t recipients) {
    // Index 8 has the priority in front of the id. Job 41 gets "200000029" and job 42 "10000002a",
    // so the urgent job sorts first although its id is higher.
    file.add({uniqueKey(1, hex(id)), uniqueKey(8, std::to_string(priority) + hex(id)), L(id), L(8), kDate,
              kTime, B({priority}), B({1}), S(title), B({2}), B({3}), B({100}, 4), B({3}), L(recipients),
              kReserved});
}

void addRecipient(OldFile& file, std::uint32_t id, std::uint32_t job, const char* user) {
    file.add({uniqueKey(2, hex(id)), L(id), key(4, hex(job)), L(job), key(3, user),
              B(ByteWriter().u16(1).text(user).take(), 163), kReserved});
}

// Adds two actions whose keys are the job's id and a position, 0 and 1, so they sort in that
// order.
void addActions(OldFile& file, std::uint32_t job) {
    // Ties the copy action to its file record: the id stands inside the action's bytes, at the
    // start of the other record's key and in its first number.
    constexpr std::uint32_t kCopyId = 60;
    ByteWriter copy;
    // padTo takes a final size, not a number of bytes to add. The second value, 734, is that size
    // and must change with it.
    copy.u8(1).u32(734).u32(kCopyId).u32(1).text("C:\\CAF\x90").padTo(734);
    file.add({uniqueKey(7, hex(job) + hex(0)), L(job), B(copy.take())});
    file.add({uniqueKey(6, hex(kCopyId) + hex(61)), L(kCopyId), S("S:\\MEN\x9A\\*.*"), B({1, 0}), kReserved});

    ByteWriter edit;
    // Here too the second value equals the final size, 2507. The padTo calls between set the
    // offsets at which the next values start.
    edit.u8(5)
        .u32(2507)
        .u32(62)
        .padTo(473)
        .text("C:\\\x90.TXT")
        .padTo(724)
        .u8(1)
        .padTo(1482)
        .text("\xE9")
        .padTo(2507);
    file.add({uniqueKey(7, hex(job) + hex(1)), L(job), B(edit.take())});
}

void addLog(OldFile& file, std::uint32_t job) {
    // The key of each entry below starts with this whole key and ends in the entry's number, so
    // the entries can be found from their log.
    const std::string log = hex(job) + kStationText;
    file.add({uniqueKey(11, log), L(job), kAddress, L(70), S("REN\x90"), B({0}), L(2), kDate, kTime, kDate,
              kTime, B({4, 0}), B({1, 0}), L(2)});
    for (const std::uint8_t entry : {1, 2})
        file.add({uniqueKey(12, log + hex(entry)), L(job), L(entry), kAddress, kDate, kTime, B({entry}), L(0),
                  B({1}), S("Caf\x82"), S("")});
}

void addLicense(OldFile& file, const char* id, const char* product, const char* program, std::uint8_t flags,
                std::uint16_t authorizations) {
    // The fields are in the order in which the converter binds them. The 3 is the limit and the 2
    // the seats in use, which the conversion sets to 0.
    file.add({uniqueKey(1, id), key(2, "Acme"), key(3, product), S("1.0"), key(4, program), B({0}), I(3),
              I(2), I(authorizations), B({flags, 0}), I(15), L(60), B({}, 16), kMoment});
}

void addApplication(OldFile& file, std::uint32_t id, const std::string& title, const char* program,
                    bool isMain) {
    const std::string sortKey = toUpperAscii(title);
    file.add({L(id),
              uniqueKey(5, hex(id)),
              S(title),
              key(7, program),
              L(7),
              B({0}),
              S(""),
              B({}, 3),
              B({}, 3),
              B({}, 3),
              B({}, 3),
              L(0),
              L(0),
              L(0),
              S(""),
              B({15}),
              B({2}),
              B({isMain}),
              key(6, sortKey),
              key(12, (isMain ? " " : "*") + sortKey),
              key(15, ""),
              key(16, ""),
              L(0)});
}

}  // namespace

Bytes workstationBlob(int number, const char* user) {
    // The station address is the same for each number, so it does not match the address inside
    // workstationKey. Only the name, such as PC1, and the user differ.
    ByteWriter administrative;
    administrative.bytes(kStation)
        .text(formatText("PC%d", number))
        .padTo(586)
        .text("Sales")
        .padTo(688)
        .text(user);
    administrative.padTo(753).text("Full Name").padTo(821).text("Desk 4").padTo(1087);
    ItemList items;
    items.set(1, 0, administrative.view());
    // 21 + 2 + 1 + 1 bytes make 25, the size to which the processor items of the change set are
    // padded.
    items.set(3, 0, ByteWriter().text("80486").padTo(21).u16(33).u8(1).u8(1).view());
    return items.image();
}

void addTrackedFile(OldFile& file, int number) {
    constexpr std::size_t kChunkSize = 4096;
    const std::uint32_t id = 900 + number;
    const std::string contents = trackedContents(number);
    file.add({L(id), key(10, workstationKey(number)), S("CONFIG.SYS"), S("C:\\CONFIG.SYS"), kDate, kTime,
              L(contents.size()), B({0x20}), L(0)});
    // The 5890 bytes of station 1 make two chunks: 4096 bytes, then 1794.
    for (std::uint32_t chunk = 0; chunk * kChunkSize < contents.size(); ++chunk) {
        const std::string data = contents.substr(chunk * kChunkSize, kChunkSize);
        // The data is padded to a full chunk, so the true length has to be stored beside it.
        file.add({uniqueKey(11, hex(id) + hex(chunk)), L(chunk), H(data.size()),
                  B(toBytes(asBytes(data)), kChunkSize)});
    }
}

namespace {

void addOtherRecords(OldFile& file, int number) {
    const std::string owner = workstationKey(number);
    // The numbers 8 and 9 are the ids that writeApplications gives its two applications.
    file.add({uniqueKey(8, owner + "C:\\OFFICE"), S("C:\\OFFICE"), H(0), H(2), H(0),
              B(ByteWriter().u32(8).u32(9).take())});
    file.add({key(13, hex(8)), key(14, owner + hex(8))});
    ItemList change;
    change.set(3, 0, ByteWriter().text("80486").padTo(25).view());
    change.set(3, 1, ByteWriter().text("80386").padTo(25).view());
    // The key adds the digits of kMoment to the owner, two for each part, so a station's change
    // sets sort by time.
    file.add({key(9, owner + "950314093005"), kDate, kTime, H(1), B(change.image())});
    file.add({uniqueKey(17, owner + "C:\\COMMAND.COM"), L(54619), B({}, 20000)});
    addTrackedFile(file, number);
}

}  // namespace

void writeJobQueue(const std::string& path, const More& more) {
    OldFile file(path, "Tamrel Administrator Software Distribution Job Queue v1.50", dbTag("TDQD"));
    // The 2 at the end agrees with the two addRecipient calls below. The space after \x82 also
    // ends the escape, which would swallow a following hexadecimal digit.
    addJob(file, 41, 2, "Caf\x82 menu", 2);
    addJob(file, 42, 1, "Urgent", 0);
    addRecipient(file, 50, 41, "ALICE");
    addRecipient(file, 51, 41, "REN\x90");
    addActions(file, 41);
    addLog(file, 41);
    file.add({uniqueKey(10, kStationText), kAddress, S("REN\x90"), kDate, kTime});
    file.add({uniqueKey(9, "SUMMARY"), L(99)});
    // Runs when the fixed records are already in the file. Calling an empty std::function would
    // throw, hence the test.
    if (more) more(file);
}

void writeLicenses(const std::string& path, const More& more) {
    OldFile file(path, "Tamrel Administrator License Metering Database v1.50", dbTag("TLIC"));
    // The 2 at the end is the number of authorizations, which are the two records below that name
    // licence "00000001".
    addLicense(file, "00000001", "Writer", "writer.exe", 5, 2);
    addLicense(file, "00000002", "Sheet", "sheet.exe", 10, 0);
    file.add({uniqueKey(10, "00000003"), I(1), key(11, "ALICE"), B({}, 26), S(""), key(12, "00000001"), L(1),
              uniqueKey(13, "a")});
    // The last key must differ from the "a" above, because index 13 is unique.
    file.add({uniqueKey(10, "00000004"), I(4), key(11, "BOB"), kAddress, S(""), key(12, "00000001"), L(1),
              uniqueKey(13, "b")});
    // With a single time at the end this is the shorter layout, so the converter's first try at
    // reading it fails and its second succeeds.
    file.add({uniqueKey(17, "00000005"), L(2), L(4), kMoment});
    if (more) more(file);
}

void writeUsageLog(const std::string& path, const More& more) {
    OldFile file(path, "Tamrel Administrator License Metering Log v1.50", dbTag("TLOG"));
    // Event 1 is added first but has the higher key, so a walk by id meets event 0 before it.
    for (const std::uint8_t event : {1, 0})
        file.add({uniqueKey(1, hex(event)), kMoment, key(2, "ALICE"), kAddress,
                  key(4, "00000001" + hex(event)), L(1), S("Acme"), key(3, "Writer"), S("1.0"), B({event}),
                  S("Caf\x82"), L(0), I(3), I(1 - event)});
    if (more) more(file);
}

void writeApplications(const std::string& path, const More& more) {
    OldFile file(path, "Tamrel Administrator Application Database v1.50", dbTag("TAPP"));
    file.add({uniqueKey(2, "INFO"), L(99), L(99), L(99)});
    // Applications refer to this publisher by the number 7, which addApplication writes into each
    // of them.
    file.add(
        {L(7), uniqueKey(3, hex(7)), key(4, "Acme"), S("1 High Street"), S(""), S(""), S(""), S(""), S("")});
    addApplication(file, 8, "Writer", "writer.exe", true);
    addApplication(file, 9, "Speller", "spell.dll", false);
    if (more) more(file);
}

void writeInventory(const std::string& path, const More& more) {
    OldFile file(path, "Tamrel Administrator LAN Inventory Database v1.50", dbTag("TINV"));
    file.add({uniqueKey(2, "INFO"), L(9), L(9), S("Desk"), S(""), S(""), S(""), S("")});
    for (const int number : {1, 2}) {
        addWorkstation(file, number, workstationBlob(number, number == 1 ? "ALICE" : "BOB"));
        addOtherRecords(file, number);
    }
    if (more) more(file);
}

std::string workstationKey(int number) {
    // Twenty characters without a colon, unlike kStationText: station 1 is "0000002A0080C7000001".
    // The fixed width lets other keys append their own part.
    return formatText("0000002A0080C7%06X", number);
}

std::string trackedContents(int number) {
    std::string contents;
    // 300 lines make the text longer than one 4096-byte chunk, so tracked files are stored in more
    // than one record.
    for (int line = 0; line < 300; ++line) contents += formatText("DEVICE=PC%d_%d.SYS\r\n", number, line);
    return contents;
}

void addWorkstation(OldFile& file, int number, const Bytes& blob) {
    // This index allows duplicates, so a test can add a second record for the same station.
    file.add(
        {key(1, workstationKey(number)), B(ByteWriter().zeros(10).bytes(kMoment.value).take()), B(blob)});
}

}  // namespace tamrel::release150
