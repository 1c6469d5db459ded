/*
 * Works out platform, title, checksum and version information of a program from its name and
 * contents. Device drivers are recognised first and skip the header reading; other files are read
 * by their MZ header and, if present, the newer header behind it. A PIF or DVP file beside the
 * program can then supply the title for DOS and unknown programs. The facts gathered also
 * determine which match rule suits the program.
 */
#include "program_file.h"

#include "base/path.h"
#include "tautil/program_header.h"

namespace tamrel::swinv {
namespace {

constexpr std::size_t kDriverHeaderSize = 28;
constexpr std::size_t kDosHeaderSize = 64;

// In the new header.
constexpr std::size_t kNameTablePointerOffset = 44;
constexpr std::size_t kTargetSystemOffset = 54;
enum TargetSystem : std::uint8_t { kTargetNone = 0, kTargetOs2 = 1, kTargetWindows = 2, kTargetNt = 0x40 };

constexpr std::size_t kLongestModuleDescription = 52;
constexpr std::size_t kPifTitleOffset = 2;
constexpr std::size_t kPifTitleSize = 30;

std::string unknownTitle(std::string_view hint) {
    return formatText("(Unknown '%s')", hint);
}

/// A driver begins with the link to the next one.
bool isDeviceDriver(std::string_view name, ByteView contents) {
    // The size check has to precede the reads at offsets 1 and 2. The link is an offset word
    // followed by a segment word, so the test looks at the offset's high byte or for a zero
    // segment.
    return equalIgnoringCase(extensionOf(name), "SYS") && contents.size() >= kDriverHeaderSize &&
           (contents[1] == 0xFF || ByteReader(contents).seek(2).u16() == 0);
}

appdb::Platform platformOf(ByteView program, const tautil::NewHeader& header) {
    const bool isPortable = header.signature == "PE";
    // Target 1 means OS/2 in an NE header but Windows NT in a PE header. Target 0 leaves an NE
    // program unknown and otherwise falls through to the same choice.
    switch (ByteReader(program).seek(header.offset + kTargetSystemOffset).u8()) {
    case kTargetNone:
        if (header.signature == "NE") return appdb::kUnknownPlatform;
        [[fallthrough]];
    case kTargetOs2: return isPortable ? appdb::kWindowsNt : appdb::kOs2;
    case kTargetWindows: return appdb::kWindows;
    case kTargetNt: return appdb::kWindowsNt;
    default: return appdb::kDos;
    }
}

/// The first entry of the non-resident name table.
std::string_view moduleDescription(ByteView program, const tautil::NewHeader& header) {
    ByteReader reader(program);
    // The pointer stands at a place relative to the new header, but its value counts from the
    // start of the file. Zero means that there is no table.
    const std::uint32_t table = reader.seek(header.offset + kNameTablePointerOffset).u32();
    if (table == 0) return {};
    // The entry begins with its length in one byte. A length of 80 is cut to 52.
    const std::size_t length = reader.seek(table).u8();
    return reader.text(std::min(length, kLongestModuleDescription));
}

void readHeaders(ByteView program, ProgramFacts& facts) {
    // Anything too short or without the MZ mark leaves the facts as they are, including the DOS
    // platform already set for a COM file.
    if (program.size() < kDosHeaderSize || !asText(program).starts_with("MZ")) return;
    facts.platform = appdb::kDos;
    // Taken before the search for a new header, so plain DOS programs have a checksum too.
    facts.checksum = TaUtil_GetProgramChecksum(program);
    const std::optional<tautil::NewHeader> header = tautil::findNewHeader(program);
    if (!header) return;
    facts.platform = platformOf(program, *header);
    // Such a program keeps its checksum but gets no title here, which leaves that to the later
    // fallbacks.
    if (facts.platform == appdb::kUnknownPlatform) return;

    facts.versionInfo = TaUtil_GetFileVersionInfo(program);
    if (facts.versionInfo) {
        facts.title = facts.versionInfo->description;
    } else if (facts.platform == appdb::kWindows) {
        const std::string_view description = moduleDescription(program, *header);
        if (!description.empty()) facts.title = unknownTitle(description);
    }
}

void readProgramInformationFile(const std::string& program, ProgramFacts& facts) {
    const std::string pif = withExtension(program, "PIF");
    // The PIF takes precedence, and the DVP file is tried only when there is none. If the chosen
    // file cannot be read, nothing changes.
    const Result<Bytes> contents = readFile(fileExists(pif) ? pif : withExtension(program, "DVP"));
    if (!contents) return;
    facts.platform = appdb::kDos;
    const std::string_view title = ByteReader(*contents).seek(kPifTitleOffset).text(kPifTitleSize);
    // The title field is padded with blanks: "EDITOR" followed by 24 spaces becomes "EDITOR". An
    // entirely blank field keeps the title found before.
    if (const std::size_t last = title.find_last_not_of(' '); last != std::string_view::npos)
        facts.title = oemToAnsi(title.substr(0, last + 1));
}

}  // namespace

AppMatchKind ProgramFacts::matchKind() const {
    // Version information with version 0 has nothing to compare, so the size range is used, even
    // if there is a checksum.
    if (versionInfo) return versionInfo->version != 0 ? AppMatchKind::kVersion : AppMatchKind::kSizeRange;
    return checksum != 0 ? AppMatchKind::kChecksum : AppMatchKind::kNone;
}

ProgramFacts examineProgram(std::string_view name, ByteView contents) {
    ProgramFacts facts;
    const bool isDriver = isDeviceDriver(name, contents);
    // Set before the headers are read, so that a COM file with an MZ header can still get a more
    // exact platform.
    if (isDriver || equalIgnoringCase(extensionOf(name), "COM")) facts.platform = appdb::kDos;
    if (!isDriver) readHeaders(contents, facts);
    // The fallback comes before the cut, because the words around the name add to its length.
    if (facts.title.empty()) facts.title = unknownTitle(name);
    facts.title = facts.title.substr(0, decltype(SWINV_APPREC::title)::kMaxLength);
    return facts;
}

ProgramFacts examineProgramFile(const std::string& path, const FileInfo& file) {
    // An unreadable file is examined as empty, so only its name contributes to the facts.
    ProgramFacts facts = examineProgram(file.name, readFile(path).valueOr({}));
    if (facts.platform == appdb::kUnknownPlatform || facts.platform == appdb::kDos)
        readProgramInformationFile(path, facts);
    return facts;
}

}  // namespace tamrel::swinv
