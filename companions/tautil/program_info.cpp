#include "tautil/program_info.h"

#include "base/file_system.h"
#include "base/path.h"
#include "tautil/program_header.h"

namespace tamrel {
namespace {

constexpr std::size_t kHeaderSize = 64;
constexpr std::size_t kDosChecksumOffset = 18;
constexpr std::size_t kNewHeaderPointerOffset = 60;
constexpr std::size_t kNewChecksumOffset = 8;

bool hasDosHeader(ByteView program) {
    return program.size() >= kHeaderSize && asText(program).starts_with("MZ");
}

template <typename Value>
bool within(const Value& value, const Value& first, const Value& last) {
    return first <= value && value <= last;
}

bool contentsMatch(std::string_view path, const AppMatchRule& rule) {
    const Result<Bytes> program = readFile(path);
    if (!program) return false;
    if (rule.kind == AppMatchKind::kChecksum) return TaUtil_GetProgramChecksum(*program) == rule.checksum;
    const auto info = TaUtil_GetFileVersionInfo(*program);
    return info && info->version == rule.version;
}

}  // namespace

std::optional<tautil::NewHeader> tautil::findNewHeader(ByteView program) {
    if (!hasDosHeader(program)) return std::nullopt;
    const std::size_t offset = ByteReader(program).seek(kNewHeaderPointerOffset).u32();
    if (offset == 0 || offset >= program.size() - kHeaderSize) return std::nullopt;
    for (const std::string_view signature : {"NE", "PE", "OE", "LE", "LX"})
        if (asText(program).substr(offset).starts_with(signature)) return NewHeader{offset, signature};
    return std::nullopt;
}

std::uint32_t TaUtil_GetProgramChecksum(ByteView program) {
    ByteReader reader(program);
    if (const auto header = tautil::findNewHeader(program))
        return reader.seek(header->offset + kNewChecksumOffset).u32();
    return hasDosHeader(program) ? reader.seek(kDosChecksumOffset).u16() : 0;
}

bool TaUtil_MatchAppFile(std::string_view path, const AppMatchRule& rule) {
    const Result<FileInfo> file = fileInfo(path);
    if (!file || !file->isRegular) return false;
    // Rules are made from directory entries, which count seconds in twos.
    const Timestamp modified = Timestamp::from(file->dosTime().toDateTime());

    switch (rule.kind) {
    case AppMatchKind::kNone: return true;
    case AppMatchKind::kAssociation:
        return isValidFileName(rule.association) && fileExists(joinPath(directoryOf(path), rule.association));
    case AppMatchKind::kSizeRange:
        return within<std::uint64_t>(file->size, rule.smallestSize, rule.largestSize);
    case AppMatchKind::kDateRange: return within(modified.date(), rule.firstDate, rule.lastDate);
    case AppMatchKind::kTimeRange: return within(modified.time(), rule.firstTime, rule.lastTime);
    case AppMatchKind::kChecksum:
    case AppMatchKind::kVersion: return contentsMatch(path, rule);
    default: return false;
    }
}

}  // namespace tamrel
