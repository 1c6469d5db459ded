#include "source.h"

#include "base/text.h"

namespace tamrel::table_parser {
namespace {

constexpr std::size_t kLongestCellText = 511;
constexpr std::size_t kCharactersPerByte = 3;
constexpr char kEllipsis = '\x85';

}  // namespace

std::string binaryText(const SSTABLE& table, std::string_view bytes) {
    std::string text;
    if (table.hasViewFlag(kViewOemText)) {
        // A tab or a line end would break up the rows of a copy.
        for (const unsigned char byte : bytes.substr(0, std::min(bytes.find('\0'), kLongestCellText)))
            text += byte < ' ' ? '.' : static_cast<char>(byte);
        return oemToAnsi(text);
    }
    const std::string_view shown = bytes.substr(0, kLongestCellText / kCharactersPerByte);
    for (const unsigned char byte : shown) text += formatText(text.empty() ? "%02X" : " %02X", byte);
    if (shown.size() < bytes.size()) text += kEllipsis;
    return text;
}

}  // namespace tamrel::table_parser
