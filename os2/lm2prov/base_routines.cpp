/*
 * Gives the provider its small helpers for memory, text and double-byte characters, mostly as thin
 * layers over the standard library. Memory blocks are resized through the handle table, while
 * copies and searches work on plain addresses. Text searches build a view, look for an offset and
 * turn it back into an address, with null for a miss. The double-byte questions get the fixed
 * answers of a single-byte system, whereas the byte-range tests and the kana comparison look at
 * real values.
 */
#include "lm2prov/base_routines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "base/text.h"

namespace tamrel::lm2prov {
namespace {

constexpr bool within(std::uint8_t byte, std::uint8_t first, std::uint8_t last) {
    return byte >= first && byte <= last;
}

struct KanaPair {
    std::uint16_t fullWidth;
    std::uint16_t halfWidth;  // the kana, then the voicing or semi-voicing mark
};

// Each row ties one full-width code to the two half-width bytes that spell the same sound: 0x834B
// goes with 0xB6 followed by 0xDE. Some kana, such as 0xCA, have two rows because they take either
// mark.
constexpr std::array<KanaPair, 25> kKanaPairs{{
    {0x834B, 0xB6DE}, {0x834D, 0xB7DE}, {0x834F, 0xB8DE}, {0x8351, 0xB9DE}, {0x8353, 0xBADE},
    {0x8355, 0xBBDE}, {0x8357, 0xBCDE}, {0x8359, 0xBDDE}, {0x835B, 0xBEDE}, {0x835D, 0xBFDE},
    {0x835F, 0xC0DE}, {0x8361, 0xC1DE}, {0x8364, 0xC2DE}, {0x8366, 0xC3DE}, {0x8368, 0xC4DE},
    {0x836F, 0xCADE}, {0x8370, 0xCADF}, {0x8372, 0xCBDE}, {0x8373, 0xCBDF}, {0x8375, 0xCCDE},
    {0x8376, 0xCCDF}, {0x8378, 0xCDDE}, {0x8379, 0xCDDF}, {0x837B, 0xCEDE}, {0x837C, 0xCEDF},
}};

// Packs the first two bytes with the first on top, so "\x83\x4B" becomes 0x834B. The casts to
// unsigned keep bytes above 0x7F from being sign-extended. A one-byte text takes its terminator as
// the low half, and the 0 for null or empty text matches no table row.
std::uint16_t codeAt(const char* bytes) {
    if (bytes == nullptr || bytes[0] == '\0') return 0;
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[0]) << 8 |
                                      static_cast<std::uint8_t>(bytes[1]));
}

const char* addressIn(std::string_view text, std::size_t position) {
    return position == text.npos ? nullptr : text.data() + position;
}

}  // namespace

// The old size has to be read before the resize replaces it, and the address taken afterwards,
// since growing may move the block. Growing from 4 to 100 with the flag set clears bytes 4 to 99.
// On failure the result is 0 and the old block stays as it was.
MemHandle MEMREALLOC(MemHandle handle, std::uint32_t size, std::uint32_t flags) {
    const std::size_t oldSize = MemHandleSize(handle);
    const MemHandle resized = MemHandleRealloc(handle, size);
    // The grown part begins in what was the block's slack, which its owner may have used.
    if (resized != 0 && (flags & kZeroGrownPart) != 0 && size > oldSize)
        std::memset(static_cast<char*>(MemHandleLock(resized)) + oldSize, 0, size - oldSize);
    return resized;
}

void MEMAVAIL(std::uint32_t* total, std::uint32_t* largest) {
    if (total != nullptr) *total = 0;
    if (largest != nullptr) *largest = 0;
}

void* MEMORYHUGECOPY(void* destination, const void* source, std::uint32_t count) {
    return MEMORYHUGEMOVE(destination, source, count);
}

// Overlapping ranges are fine. With a null on either side nothing is copied, yet the destination
// still comes back, so the result does not tell whether a copy took place.
void* MEMORYHUGEMOVE(void* destination, const void* source, std::uint32_t count) {
    if (destination != nullptr && source != nullptr) std::memmove(destination, source, count);
    return destination;
}

// Lengths bound both sides, so zero bytes are ordinary data. The answer is 1 or 0, not a position,
// and a pattern of length 0 counts as found.
int MEMORYSEARCH(const void* block, std::uint32_t blockLength, const void* pattern,
                 std::uint32_t patternLength) {
    if (block == nullptr || pattern == nullptr) return 0;
    const std::string_view bytes(static_cast<const char*>(block), blockLength);
    return bytes.find(static_cast<const char*>(pattern), 0, patternLength) != bytes.npos;
}

int MEMCOPYPHYSICAL(void*, std::uint32_t, std::uint16_t, std::uint32_t) {
    return 0;
}

// Character 0 finds the terminator here, unlike in DBCS_SEARCHFIRSTCHAR, whose view ends before
// it.
const char* VELSTRCHR(const char* text, int character) {
    return text != nullptr ? std::strchr(text, character) : nullptr;
}

const char* VELSTRRCHR(const char* text, int character) {
    return text != nullptr ? std::strrchr(text, character) : nullptr;
}

const char* VELSTRPBRK(const char* text, const char* characters) {
    return addressIn(textOf(text), textOf(text).find_first_of(textOf(characters)));
}

char* VELSTRREV(char* text) {
    std::reverse(text, text + textOf(text).size());
    return text;
}

int DBCSINSTALLED() {
    return 0;
}

void DBCSSETINTERNALTABLE() {}

int DBCSISLEADBYTE(std::uint8_t) {
    return 0;
}

// 0x7F is the gap between the two ranges.
int DBCSISTRAILBYTE(std::uint8_t byte) {
    return within(byte, 0x40, 0x7E) || within(byte, 0x80, 0xFC);
}

int DBCS_ISKANA(std::uint8_t byte) {
    return within(byte, 0xA1, 0xDF);
}

ByteType DBCSGETBYTETYPE(const char*, const char*) {
    return kSingleByte;
}

ByteType ISKANJISEC(const char*, int) {
    return kSingleByte;
}

const char* DBCS_SEARCHFIRSTCHAR(const char* text, int character) {
    return addressIn(textOf(text), textOf(text).find(static_cast<char>(character)));
}

// The end is exclusive and may be null, in which case the terminator ends the search. A terminator
// before the end also stops it. An end that lies before the text gives null.
const char* DBCS_SEARCHLASTCHAR(const char* text, const char* end, int character) {
    if (text == nullptr || (end != nullptr && end < text)) return nullptr;
    const std::string_view searched =
        end != nullptr ? std::string_view(text, std::find(text, end, '\0')) : text;
    return addressIn(searched, searched.rfind(static_cast<char>(character)));
}

// One byte in the range is enough. The lambda takes its byte as unsigned, without which values
// from 0x80 up could compare as negative.
int ISJAPSTRING(const char* text) {
    return std::ranges::any_of(textOf(text), [](std::uint8_t byte) { return within(byte, 0x8F, 0xEC); });
}

// Accepts the two codes in either order by sorting them first. "\xCE\xDF" against "\x83\x7C"
// becomes 0x837C and 0xCEDF, which is a row, so the answer is 1. Two equal codes give 0, because
// no row holds the same code twice.
int JAPACCENTCOMPARE(const char* first, const char* second) {
    // A full-width code is always the lower of a pair.
    const auto [lower, higher] = std::minmax({codeAt(first), codeAt(second)});
    for (const KanaPair& pair : kKanaPairs)
        if (pair.fullWidth == lower && pair.halfWidth == higher) return 1;
    return 0;
}

void DBCS_REPLACEAND(char*) {}

void DBCS_PUTBACKAND(char*) {}

}  // namespace tamrel::lm2prov
