/*
 * Finds a document's type from its first bytes, going from exact marks to a guess. Magic words are
 * tried first, then the WordPerfect and Ami Pro signatures, and last the share of printable
 * characters. DOCTYPE_WINWORD6 is never answered, because that type is known by its stream.
 */
#include "document/document_type.h"

#include <algorithm>

#include "base/text.h"
#include "document/byte_source.h"

namespace tamrel::veldoc {
namespace {

constexpr std::uint16_t kWinWord1Magic = 0xA59B;
constexpr std::uint16_t kWinWord2Magic = 0xA5DB;
constexpr std::uint16_t kWriteMagic = 0xBE31;
/// Write 3.1 marks a document that holds OLE objects; Word for DOS never does.
constexpr std::uint16_t kWriteWithObjectsMagic = 0xBE32;
/// Write counts its pages here; Word for DOS, which has the same header, leaves it zero.
constexpr std::size_t kWritePageCountOffset = 96;

bool isWordPerfect(ByteView header) {
    constexpr std::uint8_t kProduct = 1;
    constexpr std::uint8_t kDocumentFile = 10;
    // The size test comes first because it guards the two indexed bytes.
    return header.size() >= 16 && asText(header).starts_with("\xFFWPC") && header[8] == kProduct &&
           header[9] == kDocumentFile;
}

bool isAmiPro(ByteView header) {
    constexpr std::size_t kLatestStyleTag = 15;
    const std::string_view text = asText(header);
    return text.size() >= 30 && text.starts_with("[ver]") &&
           findIgnoringCase(text, "[sty]") <= kLatestStyleTag;
}

bool isMostlyPrintable(ByteView header) {
    const std::size_t printable = std::ranges::count_if(header, [](std::uint8_t byte) {
        return (byte >= ' ' && byte <= '~') || byte == '\t' || byte == '\n' || byte == '\r';
    });
    // Rounds down: of 360 bytes, 324 printable ones give 90 and pass, while 323 give 89 and fail.
    // The test for an empty header prevents a division by zero.
    return !header.empty() && printable * 100 / header.size() >= 90;
}

}  // namespace

DocumentType DetectDocumentFormat(ByteView header) {
    // Missing bytes read as zero, so an empty header matches no magic word and ends as
    // DOCTYPE_OTHER.
    switch (wordAt(header, 0)) {
    case kWinWord1Magic: return DOCTYPE_WINWORD1;
    case kWinWord2Magic: return DOCTYPE_WINWORD2;
    case kWriteMagic: return wordAt(header, kWritePageCountOffset) == 0 ? DOCTYPE_WORDDOS : DOCTYPE_WRITE;
    case kWriteWithObjectsMagic: return DOCTYPE_WRITE;
    }
    if (isWordPerfect(header)) return DOCTYPE_WORDPERFECT;
    if (isAmiPro(header)) return DOCTYPE_AMIPRO;
    return isMostlyPrintable(header) ? DOCTYPE_TEXT : DOCTYPE_OTHER;
}

}  // namespace tamrel::veldoc
