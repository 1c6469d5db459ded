#include "readers/write.h"

#include <algorithm>

namespace tamrel::veldoc {
namespace {

constexpr std::uint32_t kPageSize = 128;
constexpr std::uint32_t kTextStart = kPageSize;

// A paragraph page: the file position of its first character, then for each paragraph its end and the
// offset of its properties, and in the last byte the number of paragraphs.
constexpr std::size_t kEntriesOffset = 4;
constexpr unsigned kMaxEntries = 20;

bool isRunningHeadOrPicture(ByteView page, std::uint16_t propertiesOffset) {
    constexpr std::size_t kKindOffset = 17;
    constexpr std::uint8_t kRunningHeadOrPicture = 0x16;
    // The offset 0xFFFF, for default properties, lies outside the page like any unsound one.
    const ByteView properties = bytesFrom(page, kEntriesOffset + propertiesOffset);
    return byteAt(properties, 0) >= kKindOffset && (byteAt(properties, kKindOffset) & kRunningHeadOrPicture);
}

}  // namespace

std::optional<WriteHeader> WriteHeader::parse(ByteView header, std::uint32_t fileLength) {
    const WriteHeader parsed{dwordAt(header, 14), wordAt(header, 18), wordAt(header, 20)};
    if (parsed.textEnd < kTextStart || parsed.textEnd >= fileLength) return std::nullopt;
    return parsed;
}

Status readWrite(ByteSource& source, const WriteHeader& header, Document& document) {
    std::uint32_t next = kTextStart;  // what lies before it has been kept or cut
    const auto cut = [&](std::uint32_t from, std::uint32_t to) {
        from = std::clamp(from, next, header.textEnd);
        document.pieces.append(next, from - next);
        next = std::clamp(to, from, header.textEnd);
    };

    const std::uint32_t endPage = document.type == DOCTYPE_WRITE ? header.endParagraphPage : 0;
    for (std::uint32_t number = header.firstParagraphPage; number < endPage; ++number) {
        TAMREL_ASSIGN(const Bytes page, source.readExactly(number * kPageSize, kPageSize));
        ByteReader entries(page);
        std::uint32_t start = entries.u32();
        for (unsigned left = std::min<unsigned>(page.back(), kMaxEntries); left > 0; --left) {
            const std::uint32_t end = entries.u32();
            if (isRunningHeadOrPicture(page, entries.u16()) && start < end) cut(start, end);
            start = end;
        }
    }
    document.pieces.append(next, header.textEnd - next);
    return {};
}

}  // namespace tamrel::veldoc
